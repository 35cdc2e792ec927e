/*
 * A dialog listing source names, with one row preselected and a choose button, and a cancel
 * button. Accepting by button or double-click closes it, and selectedIndex() reads back the
 * current row.
 */
#include "platform/scanner/SourceSelectDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dtk::scanner {

SourceSelectDialog::SourceSelectDialog(const QStringList& sourceNames, int current, QWidget* parent)
    : QDialog(parent), list_(new QListWidget) {
    setObjectName(QStringLiteral("sourceSelectDialog"));
    setWindowTitle(QStringLiteral("选择来源"));
    list_->setObjectName(QStringLiteral("sourceList"));
    list_->addItems(sourceNames);
    // An out-of-range current falls back to the first row, e.g. current -1 or 5 with three names
    // selects row 0.
    if (current >= 0 && current < list_->count()) {
        list_->setCurrentRow(current);
    } else if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* choose = buttons->addButton(QStringLiteral("选定"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("chooseButton"));
    // An empty list leaves nothing to choose, so the choose button starts disabled.
    choose->setEnabled(list_->count() > 0);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click first makes the clicked item current, so accepting here reports that row.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

int SourceSelectDialog::selectedIndex() const {
    // There is no current item when the list is empty, so the result is -1.
    return list_->currentItem() ? list_->currentRow() : -1;
}

} // namespace dtk::scanner
