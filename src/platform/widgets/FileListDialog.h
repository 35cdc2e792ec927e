#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dtk::widgets {

// openFilesDialog: a modal open dialog in which several existing files can be chosen at
// once. Behind an interface so a test can answer it without a user.
class FileListDialog {
  public:
    virtual ~FileListDialog() = default;

    // The chosen full paths in the dialog's order; empty when cancelled. The filter is in the
    // bar-separated form of the common dialog unit.
    virtual QStringList chooseFiles(QWidget* parent, const QString& title,
                                    const QString& barFilter) = 0;
};

// The real dialog.
class QtFileListDialog : public FileListDialog {
  public:
    QStringList chooseFiles(QWidget* parent, const QString& title,
                            const QString& barFilter) override;
};

} // namespace dtk::widgets
