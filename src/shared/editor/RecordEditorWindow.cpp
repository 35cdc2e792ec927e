#include "shared/editor/RecordEditorWindow.h"

#include "platform/widgets/WindowFrame.h"
#include "shared/editor/DigitInput.h"
#include "shared/editor/IntegerInput.h"
#include "shared/results/ResultsStore.h"
#include "ui_RecordEditorWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTreeWidget>

namespace dtk {

namespace {

// The window's size as the form gives it; its form holds the client area this leaves.
constexpr QSize kOuterSize{479, 510};

const QString kCorrectMark = QStringLiteral("√");
const QString kWrongMark = QStringLiteral("×");
const QString kBlankMark = QStringLiteral("●");

// Ctrl+V as the keyboard gives it, queued so the box pastes after the handler returns.
void postPasteKeys(QWidget* target) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_V,
                                                      Qt::ControlModifier, QStringLiteral("\x16")));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_V,
                                                      Qt::ControlModifier, QStringLiteral("\x16")));
}

} // namespace

RecordEditorWindow::RecordEditorWindow(const RecordEditorContext& ctx,
                                       const RecordEditorTexts& texts)
    : QDialog(ctx.mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::RecordEditorWindow>()), ctx_(ctx) {
    ui_->setupUi(this);
    widgets::setFixedOuterSize(*this, kOuterSize);
    examBox_ = ui_->编辑框1;
    scoreBox_ = ui_->编辑框2;
    markingText_ = ui_->编辑框3;
    correctButton_ = ui_->按钮9;
    wrongButton_ = ui_->按钮10;
    blankButton_ = ui_->按钮3;
    okButton_ = ui_->按钮2;
    cancelButton_ = ui_->按钮1;
    // The form has no default button: Return in a box must not press one (it would
    // insert a mark, or save a text the box has not normalised yet).
    for (QPushButton* button :
         {correctButton_, wrongButton_, blankButton_, okButton_, cancelButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    giveDigitInput(*examBox_);
    new IntegerInput(scoreBox_);
    markingWatch_ = widgets::WatchedWidget(*markingText_);
    markingText_->installEventFilter(this);

    connect(correctButton_, &QPushButton::clicked, this, &RecordEditorWindow::insertCorrectSymbol);
    connect(wrongButton_, &QPushButton::clicked, this, &RecordEditorWindow::insertWrongSymbol);
    connect(blankButton_, &QPushButton::clicked, this, &RecordEditorWindow::insertBlankSymbol);
    connect(okButton_, &QPushButton::clicked, this, &RecordEditorWindow::saveEditedRecord);
    connect(cancelButton_, &QPushButton::clicked, this, &RecordEditorWindow::closeRecordEditor);

    onRecordEditorCreated(texts);
}

RecordEditorWindow::~RecordEditorWindow() = default;

QString RecordEditorWindow::notSavedMessage() {
    return QStringLiteral("记录未能写入数据库，修改没有保存！");
}

void RecordEditorWindow::onRecordEditorCreated(const RecordEditorTexts& texts) {
    examBox_->setText(texts.examNumber);
    scoreBox_->setText(texts.score);
    markingText_->setPlainText(texts.marking);
}

void RecordEditorWindow::insertMark(const QString& mark) {
    // The mark goes through the clipboard and a paste, so it lands at the caret and
    // replaces a selection exactly as a paste by hand would; the clipboard keeps it.
    QApplication::clipboard()->setText(mark);
    markingText_->setFocus(Qt::OtherFocusReason);
    postPasteKeys(markingText_);
}

void RecordEditorWindow::insertCorrectSymbol() {
    insertMark(kCorrectMark);
}
void RecordEditorWindow::insertWrongSymbol() {
    insertMark(kWrongMark);
}
void RecordEditorWindow::insertBlankSymbol() {
    insertMark(kBlankMark);
}

void RecordEditorWindow::onMarkingEditKey(int key) {
    switch (key) {
    case Qt::Key_F1:
        insertMark(kCorrectMark);
        break;
    case Qt::Key_F2:
        insertMark(kWrongMark);
        break;
    case Qt::Key_F3:
        insertMark(kBlankMark);
        break;
    default:
        break;
    }
}

bool RecordEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (markingWatch_.isWhole(watched) && event->type() == QEvent::KeyPress) {
        // Modifiers are not looked at: Shift+F1 and Ctrl+F1 insert as F1 does. The key
        // then goes on to the box's own handling.
        onMarkingEditKey(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditorWindow::saveEditedRecord() {
    const QString examNumber = examBox_->text();
    const QString score = scoreBox_->text();
    const QString marking = markingText_->toPlainText();
    const int id = ctx_.selectedRecordId != nullptr ? *ctx_.selectedRecordId : 0;
    if (ctx_.listIsCurrent && !ctx_.listIsCurrent()) {
        reject();
        return;
    }

    const bool written = ctx_.recordset != nullptr &&
                         results::updateResult(*ctx_.recordset, id, examNumber.toStdString(),
                                               score.toStdString(), marking.toStdString());
    if (!written) {
        // The list and the main window keep showing what is stored; the editor stays
        // open with the user's corrections so they are not lost.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), notSavedMessage(),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }

    const int row = ctx_.selectedItemIndex != nullptr ? *ctx_.selectedItemIndex : -1;
    if (ctx_.resultsList != nullptr) {
        if (QTreeWidgetItem* item = ctx_.resultsList->topLevelItem(row)) {
            item->setText(0, examNumber);
            item->setText(1, score);
            item->setText(2, marking);
        }
    }
    if (ctx_.markingBox != nullptr) {
        ctx_.markingBox->setPlainText(marking);
    }
    accept();
}

void RecordEditorWindow::closeRecordEditor() {
    reject();
}

} // namespace dtk
