#include "platform/widgets/FileListDialog.h"

#include "platform/widgets/CommonDialog.h"

#include <QFileDialog>

namespace dtk::widgets {

QStringList QtFileListDialog::chooseFiles(QWidget* parent, const QString& title,
                                          const QString& barFilter) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(qtNameFilters(barFilter));
    // The filter's own name already shows its patterns, as the user knows it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

} // namespace dtk::widgets
