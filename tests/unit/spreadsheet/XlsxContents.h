#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace dtk::test {

// One cell of the first worksheet of a written .xlsx, as a reader sees it.
struct XlsxCell {
    QString text;
    bool isText = false; // a string cell (shared or inline), not a number
    QString horizontal;  // horizontal alignment of its style ("center", ... or empty)
};

// The cells of xl/worksheets/sheet1.xml keyed by reference ("A1"), with shared strings and
// cell styles resolved; the document title of docProps/core.xml. Read with unzip.
struct XlsxContents {
    QMap<QString, XlsxCell> cells;
    QString title;
};

std::optional<XlsxContents> readXlsx(const QString& path);

} // namespace dtk::test
