#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace dtk::widgets {

// The hidden common dialog unit: which kind of file dialog to show, its filter in the
// bar-separated form ("name|pattern|name|pattern"), the default extension, and the file
// name, which after a confirmed dialog is the chosen full path and is proposed next time.
// DialogService::chooseFile shows it.
class CommonDialog : public QObject {
    Q_OBJECT
  public:
    enum class Kind { Open = 0, Save = 1 };

    explicit CommonDialog(QObject* parent = nullptr) : QObject(parent) {}

    Kind kind = Kind::Save;
    QString filter;
    QString defaultExtension;
    QString fileName;
};

// The bar-separated filter as Qt name filters: "图片文件(*.bmp)|*.bmp;*.jpg" gives
// "图片文件(*.bmp) (*.bmp *.jpg)". A trailing name without a pattern is dropped.
QStringList qtNameFilters(const QString& barFilter);

} // namespace dtk::widgets
