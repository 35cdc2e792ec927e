/*
 * Reads back a saved .xlsx for the tests by running unzip -p on its parts and walking the XML with
 * QXmlStreamReader. The shared strings and the cellXfs alignment list are built first. The sheet
 * pass then resolves each cell's text by string index and its horizontal alignment by style index.
 * The title comes from the core properties.
 */
#include "XlsxContents.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace dtk::test {

namespace {

// Returns a zip member's bytes, or nullopt when unzip cannot run, takes longer than 30 seconds, or
// exits non-zero, as it does for a missing member.
std::optional<QByteArray> member(const QString& zip, const QString& name) {
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        return std::nullopt;
    }
    return unzip.readAllStandardOutput();
}

// Collects the text of each si element in order, joining all its t runs, so an entry split into
// several runs comes back whole. Index i matches a cell whose shared-string value is i.
QStringList sharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (inItem && reader.isStartElement() && reader.name() == u"t") {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == u"si") {
            strings << current;
            inItem = false;
        }
    }
    return strings;
}

// Horizontal alignment of each entry of cellXfs, by index.
QStringList cellAlignments(const QByteArray& xml) {
    QStringList alignments;
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && reader.isStartElement() && reader.name() == u"xf") {
            alignments << QString();
        } else if (inCellXfs && reader.isStartElement() && reader.name() == u"alignment") {
            // An alignment element belongs to the most recent xf, so it overwrites that entry's
            // empty placeholder.
            alignments.last() = reader.attributes().value("horizontal").toString();
        }
    }
    return alignments;
}

} // namespace

std::optional<XlsxContents> readXlsx(const QString& path) {
    const auto sheet = member(path, "xl/worksheets/sheet1.xml");
    const auto styles = member(path, "xl/styles.xml");
    const auto core = member(path, "docProps/core.xml");
    if (!sheet || !styles || !core) {
        return std::nullopt;
    }
    // A workbook may have no sharedStrings part, so an empty document stands in and yields an
    // empty list.
    const QStringList strings = sharedStrings(member(path, "xl/sharedStrings.xml").value_or(""));
    const QStringList alignments = cellAlignments(*styles);

    XlsxContents contents;
    QXmlStreamReader reader(*sheet);
    QString reference;
    XlsxCell cell;
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"c") {
            reference = reader.attributes().value("r").toString();
            type = reader.attributes().value("t").toString();
            // A missing s attribute reads as 0, which is the first cellXfs entry.
            const int style = reader.attributes().value("s").toInt();
            cell = XlsxCell{};
            cell.isText = type == "s" || type == "inlineStr" || type == "str";
            cell.horizontal = style < alignments.size() ? alignments[style] : QString();
        } else if (reader.isStartElement() && reader.name() == u"v") {
            const QString value = reader.readElementText();
            // For a shared-string cell, v holds an index. An out-of-range index gives an empty
            // string through QStringList::value.
            cell.text = type == "s" ? strings.value(value.toInt()) : value;
        } else if (reader.isStartElement() && reader.name() == u"t") {
            // Inline strings keep their text in t elements rather than in v, so the runs are
            // appended to the cell's text.
            cell.text += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == u"c") {
            contents.cells.insert(reference, cell);
        }
    }
    QXmlStreamReader coreReader(*core);
    while (!coreReader.atEnd()) {
        coreReader.readNext();
        if (coreReader.isStartElement() && coreReader.name() == u"title") {
            contents.title = coreReader.readElementText();
        }
    }
    return contents;
}

} // namespace dtk::test
