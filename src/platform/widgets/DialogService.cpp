/*
 * Shows the real modal dialogs behind DialogService. Each method builds a dialog on the stack,
 * runs it with exec(), which blocks until the user closes it, and then reads the answer from it.
 * message, ask and inputInteger title their boxes with kDefaultDialogTitle. chooseFile takes its
 * settings from a CommonDialog unit and, when the user confirms, writes the chosen path back into
 * that unit.
 */
#include "platform/widgets/DialogService.h"

#include "platform/widgets/CommonDialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace dtk::widgets {

void QtDialogService::message(QWidget* parent, const QString& text, Icon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(kDefaultDialogTitle);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    // Exclamation shows as QMessageBox::Warning and Error as Critical.
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.exec();
}

bool QtDialogService::ask(QWidget* parent, const QString& question) {
    QMessageBox box(parent);
    box.setWindowTitle(kDefaultDialogTitle);
    box.setText(question);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    // A stray Enter or Escape must not answer yes.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Any answer other than 是, including Escape, gives false.
    return box.clickedButton() == yes;
}

std::optional<QString> QtDialogService::inputInteger(QWidget* parent, const QString& prompt,
                                                     const QString& initialText) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(kDefaultDialogTitle);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(initialText);
    // The validator sits on the dialog's own line edit and only limits which characters can be
    // typed. The text comes back as typed, and OK on an empty field returns an empty string.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), edit));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

bool QtDialogService::chooseFile(QWidget* parent, CommonDialog& unit) {
    QFileDialog dialog(parent);
    const bool save = unit.kind == CommonDialog::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts a name that does not exist yet; open accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(unit.filter));
    // The filter's own name already shows its patterns, as the user knows it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The dialog adds this suffix to a typed name that has none.
    dialog.setDefaultSuffix(unit.defaultExtension);
    // A path chosen earlier is proposed again.
    if (!unit.fileName.isEmpty()) {
        dialog.selectFile(unit.fileName);
    }
    // Cancel, or an accept with nothing selected, leaves unit.fileName unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    unit.fileName = dialog.selectedFiles().front();
    return true;
}

} // namespace dtk::widgets
