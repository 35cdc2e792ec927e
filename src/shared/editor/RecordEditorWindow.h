#pragma once

#include "platform/widgets/WatchedWidget.h"
#include "shared/editor/RecordEditorContext.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class RecordEditorWindow;
}

namespace dtk {

// The three texts of a results row as the editor starts from them (gEditExamNumber,
// gEditScore, gEditMarking): the row's text, not the database's.
struct RecordEditorTexts {
    QString examNumber;
    QString score;
    QString marking;
};

// "记录编辑修改": corrects one stored result by hand. The exam-number box takes digits and
// keeps them as typed, the score box takes integers; three buttons and F1/F2/F3 in the
// marking text insert "√", "×", "●" through the clipboard. "确定" writes the three texts
// into the record and, only once the record is written, into the list row and the main
// window's marking box. It writes nothing once the list no longer shows the database the
// record is in.
class RecordEditorWindow : public QDialog {
    Q_OBJECT

  public:
    RecordEditorWindow(const RecordEditorContext& ctx, const RecordEditorTexts& texts);
    ~RecordEditorWindow() override;

    // The message shown when "确定" could not write the record.
    static QString notSavedMessage();

  public slots:
    void insertCorrectSymbol();
    void insertWrongSymbol();
    void insertBlankSymbol();
    void saveEditedRecord();
    void closeRecordEditor();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onRecordEditorCreated(const RecordEditorTexts& texts);
    void onMarkingEditKey(int key);
    void insertMark(const QString& mark);

    std::unique_ptr<Ui::RecordEditorWindow> ui_;
    RecordEditorContext ctx_;
    // The form's controls: 编辑框1, 编辑框2, 编辑框3, 按钮9, 按钮10, 按钮3, 按钮2, 按钮1.
    QLineEdit* examBox_ = nullptr;
    QLineEdit* scoreBox_ = nullptr;
    QPlainTextEdit* markingText_ = nullptr;
    QPushButton* correctButton_ = nullptr;
    QPushButton* wrongButton_ = nullptr;
    QPushButton* blankButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    widgets::WatchedWidget markingWatch_;
};

} // namespace dtk
