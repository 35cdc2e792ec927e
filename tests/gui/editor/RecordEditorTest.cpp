/*
 * Drives the record editor against a plain QWidget that holds a three-column results list and a
 * read-only marking box, backed by a temporary dtk.mdb with two stored results. init builds that
 * state before each test except those whose names begin with integer, and cleanup frees it.
 * editRow selects a row, arms the action with whenShown and then calls openRecordEditor, whose
 * modal loop runs the action. The tests check what the window shows, how its number boxes filter
 * and normalise text, and how marks are inserted. They also check that only a successful press of
 * 按钮2 changes the database, the list row and the marking box.
 */
#include "shared/editor/RecordEditor.h"

#include "ActiveWindows.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "shared/editor/IntegerInput.h"
#include "shared/editor/RecordEditorWindow.h"
#include "shared/results/ResultsStore.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace dtk;

namespace {
// The marking of the result at row 0. A blank question is written as "03.●× ", with no space after
// the dot.
const QString kMarking0 = "01. A√ 02. B× 03.●× ";
const QString kMarking1 = "01. C× ";
} // namespace

// The editor over a stand-in main window: a results list of two stored results, the
// marking box and a results database in a folder of its own.
class RecordEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void integerInputText_data();
    void integerInputText();
    void integerBoxRefusesTypedCharactersAndNormalisesOnLeaving();
    void typedNumbersAreStoredAsTheBoxesShowThem_data();
    void typedNumbersAreStoredAsTheBoxesShowThem();
    void examNumberBoxRefusesLettersTypedOrPasted();
    void opensModallyOnlyWithASelectionAndFillsFromTheRow();
    void marksByButtonAndFunctionKeysGoThroughTheClipboard_data();
    void marksByButtonAndFunctionKeysGoThroughTheClipboard();
    void aMarkReplacesTheSelection();
    void saveWritesTheRecordTheRowAndTheMarkingBox_data();
    void saveWritesTheRecordTheRowAndTheMarkingBox();
    void cancelAndCloseBoxChangeNothing_data();
    void cancelAndCloseBoxChangeNothing();
    void aRecordThatCannotBeWrittenChangesNothingAndSaysSo();
    void returnInTheBoxesPressesNoButton();
    void destroyedWithTheFocusInABox();

  private:
    // Hands the editor pointers to the fixture's list, marking box, recordset and two selection
    // fields, which openRecordEditor fills when it opens.
    RecordEditorContext context();
    // Every stored result as loaded from the database, or none when loading fails.
    std::vector<results::ResultRow> stored();
    // Opens the editor on `row` and runs `inEditor` inside its modal loop.
    void editRow(int row, std::function<void(RecordEditorWindow*)> inEditor);
    // The three column texts of a top-level row; the row must exist.
    static QStringList rowTexts(const QTreeWidget& list, int row);

    // The folder holding dtk.mdb; cleanup resets it last, after the database objects.
    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Recordset> recordset_;
    std::unique_ptr<QWidget> mainWindow_;
    // Children of mainWindow_, deleted along with it.
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* markingBox_ = nullptr;
    // Both stay -1 until openRecordEditor records a selection; init resets them before each test.
    int selectedRecordId_ = -1;
    int selectedItemIndex_ = -1;
};

void RecordEditorTest::init() {
    // The integer input needs no results: spare it the database set-up.
    if (QByteArray(QTest::currentTestFunction()).startsWith("integer")) {
        return;
    }
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    connection_ = std::make_unique<db::Connection>();
    recordset_ = std::make_unique<db::Recordset>();
    const auto outcome = results::openResultsDatabase(
        *connection_, tmp_->filePath("dtk.mdb").toStdString(), "8190752");
    QVERIFY2(outcome.opened, outcome.reason.c_str());
    // The recordset is attached only after the open succeeded, since a failed QVERIFY2 returns
    // before this point.
    recordset_->attach(*connection_);

    mainWindow_ = std::make_unique<QWidget>();
    list_ = new QTreeWidget(mainWindow_.get());
    list_->setColumnCount(3);
    markingBox_ = new QPlainTextEdit(mainWindow_.get());
    markingBox_->setReadOnly(true);
    // Tests check this text to learn whether saving wrote to the main window's marking box.
    markingBox_->setPlainText("shown before");
    const std::tuple<QString, QString, QString> rows[] = {{"0123", "92", kMarking0},
                                                          {"????", "0", kMarking1}};
    for (const auto& [exam, score, marking] : rows) {
        const auto id = results::storeResult(*recordset_, exam.toStdString(), score.toStdString(),
                                             marking.toStdString(), {});
        QVERIFY(id.has_value());
        auto* item = new QTreeWidgetItem(list_, {exam, score, marking});
        // The stored id goes into column 0's UserRole, where tests read it back to find the record
        // after an edit.
        item->setData(0, Qt::UserRole, *id);
    }
    mainWindow_->show();
    selectedRecordId_ = selectedItemIndex_ = -1;
}

void RecordEditorTest::cleanup() {
    // Widgets go first, then the recordset before the connection it is attached to, and the
    // temporary folder last, once nothing uses dtk.mdb.
    mainWindow_.reset();
    recordset_.reset();
    connection_.reset();
    tmp_.reset();
}

RecordEditorContext RecordEditorTest::context() {
    return {mainWindow_.get(),   list_, markingBox_, recordset_.get(), &selectedRecordId_,
            &selectedItemIndex_, {}};
}

std::vector<results::ResultRow> RecordEditorTest::stored() {
    auto rows = results::loadResults(*recordset_);
    return rows ? *rows : std::vector<results::ResultRow>{};
}

QStringList RecordEditorTest::rowTexts(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return {item->text(0), item->text(1), item->text(2)};
}

// whenShown is armed before openRecordEditor, which returns only when the modal editor closes. If
// the action leaves the editor open, it is rejected afterwards, so the loop always ends and the
// call returns.
void RecordEditorTest::editRow(int row, std::function<void(RecordEditorWindow*)> inEditor) {
    list_->setCurrentItem(list_->topLevelItem(row));
    bool ran = false;
    test::whenShown<RecordEditorWindow>([&](RecordEditorWindow* editor) {
        ran = true;
        QVERIFY(editor != nullptr);
        inEditor(editor);
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    openRecordEditor(context());
    // ran proves the action ran, and no editor may remain visible afterwards.
    QVERIFY(ran);
    QVERIFY(test::visibleTopLevel<RecordEditorWindow>() == nullptr);
}

// The table fixes integerInputText's rule. It takes an optional minus and the digits at the very
// start, drops leading zeros and clamps to the 32-bit range. Zero, and text that does not start
// with a number, give empty text.
void RecordEditorTest::integerInputText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading zero") << "0123"
                                  << "123";
    QTest::newRow("no digit") << "????"
                              << "";
    QTest::newRow("fraction") << "92.5"
                              << "92";
    QTest::newRow("zero is empty") << "0"
                                   << "";
    QTest::newRow("minus alone") << "-"
                                 << "";
    QTest::newRow("negative") << "-17x"
                              << "-17";
    QTest::newRow("minus zero") << "-0"
                                << "";
    // 2147483648 is one past the largest int and clamps to 2147483647; longer numbers clamp the
    // same way.
    QTest::newRow("above 32 bits") << "2147483648"
                                   << "2147483647";
    QTest::newRow("below 32 bits") << "-2147483649"
                                   << "-2147483648";
    QTest::newRow("above 64 bits") << "99999999999999999999999"
                                   << "2147483647";
    QTest::newRow("below 64 bits") << "-99999999999999999999999"
                                   << "-2147483648";
    QTest::newRow("number later") << "a12"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void RecordEditorTest::integerInputText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(dtk::integerInputText(text), expected);
}

void RecordEditorTest::integerBoxRefusesTypedCharactersAndNormalisesOnLeaving() {
    QWidget window;
    auto* other = new QLineEdit(&window); // first in the focus chain: takes the focus at show
    auto* box = new QLineEdit(&window);
    new IntegerInput(box);
    box->setText("0123");
    QVERIFY(test::showActive(window));
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(box->text(), QString("0123")); // given text untouched until visited

    box->setFocus();
    box->end(false);
    // Of ".a 5-" typed at the end, the dot, the letter and the space are refused while the 5 and
    // the minus are kept. So the box can hold 01235- while it has the focus.
    QTest::keyClicks(box, ".a 5-");
    QCOMPARE(box->text(), QString("01235-"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString("01235"));
    other->setFocus();
    // Leaving the box normalises it, so 01235 loses its leading zero.
    QCOMPARE(box->text(), QString("1235"));
}

// The exam box keeps leading zeros and takes only typed digits; the score box is normalised on
// leaving. A typed dot is refused, so typing 92.5 gives 925. In the save test, setText puts the
// dot in and leaving the box cuts the text to 92.
void RecordEditorTest::typedNumbersAreStoredAsTheBoxesShowThem_data() {
    QTest::addColumn<QString>("examTyped");
    QTest::addColumn<QString>("exam"); // shown once the box is left, and stored
    QTest::addColumn<QString>("scoreTyped");
    QTest::addColumn<QString>("score");
    QTest::newRow("leading zeros kept") << "0567"
                                        << "0567"
                                        << "92"
                                        << "92";
    // "0a5-6 7.Z" keeps its digits, 0567, and the score 085 loses its leading zero.
    QTest::newRow("exam number takes digits only") << "0a5-6 7.Z"
                                                   << "0567"
                                                   << "085"
                                                   << "85";
    QTest::newRow("all zeros") << "0000"
                               << "0000"
                               << "92.5"
                               << "925";
    // "-0" normalises to empty text, as zero does.
    QTest::newRow("score zero shows empty") << "7"
                                            << "7"
                                            << "-0"
                                            << "";
}

void RecordEditorTest::typedNumbersAreStoredAsTheBoxesShowThem() {
    QFETCH(QString, examTyped);
    QFETCH(QString, exam);
    QFETCH(QString, scoreTyped);
    QFETCH(QString, score);
    // The record id is read before editing, so the record can be found in the database afterwards.
    const int id = list_->topLevelItem(1)->data(0, Qt::UserRole).toInt();

    editRow(1, [&](RecordEditorWindow* editor) {
        // Click into each box, replace its text by typing, and leave it with Tab.
        for (const auto& [name, typed, shown] :
             {std::tuple{"编辑框1", examTyped, exam}, std::tuple{"编辑框2", scoreTyped, score}}) {
            auto* box = editor->findChild<QLineEdit*>(name);
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), box);
            // Ctrl+A selects the box's text, so the typing replaces it.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
            // Tab leaves the box, which is when its text is normalised.
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != box);
            QCOMPARE(box->text(), shown);
        }
        QTest::mouseClick(editor->findChild<QPushButton*>("按钮2"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    });

    // Save writes the two boxes to the row and keeps the row's marking, since the marking box was
    // not changed.
    QCOMPARE(rowTexts(*list_, 1), QStringList({exam, score, kMarking1}));
    bool found = false;
    for (const auto& record : stored()) {
        if (record.id == id) {
            found = true;
            QCOMPARE(QString::fromStdString(record.examNumber), exam);
            QCOMPARE(QString::fromStdString(record.score), score);
        }
    }
    QVERIFY(found);
}

void RecordEditorTest::examNumberBoxRefusesLettersTypedOrPasted() {
    editRow(1, [&](RecordEditorWindow* editor) {
        auto* exam = editor->findChild<QLineEdit*>("编辑框1");
        QTest::mouseClick(exam, Qt::LeftButton);
        exam->end(false);
        // Even beside the question marks of an unread number, a letter is refused.
        QTest::keyClicks(exam, "x5");
        QCOMPARE(exam->text(), QString("????5"));
        exam->clear();
        QTest::keyClicks(exam, "0123");
        // A pasted text containing a letter is refused whole, its 4 included, while a pasted
        // all-digit text is inserted.
        QApplication::clipboard()->setText("4b");
        QTest::keyClick(exam, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(exam->text(), QString("0123"));
        QApplication::clipboard()->setText("45");
        QTest::keyClick(exam, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(exam->text(), QString("012345"));
    });
}

void RecordEditorTest::opensModallyOnlyWithASelectionAndFillsFromTheRow() {
    // No row selected: nothing opens and nothing is recorded.
    openRecordEditor(context());
    QVERIFY(test::visibleTopLevel<RecordEditorWindow>() == nullptr);
    QCOMPARE(selectedItemIndex_, -1);

    const int id1 = list_->topLevelItem(1)->data(0, Qt::UserRole).toInt();
    editRow(1, [&](RecordEditorWindow* editor) {
        QCOMPARE(editor->windowTitle(), QString("记录编辑修改"));
        // The client area of the 479 x 510 window, as the other windows count it.
        QCOMPARE(editor->size(), QSize(473, 485));
        QCOMPARE(editor->minimumSize(), editor->maximumSize());
        const Qt::WindowFlags flags = editor->windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(editor->isModal());
        QCOMPARE(QApplication::activeModalWidget(), editor);
        QCOMPARE(editor->parentWidget(), mainWindow_.get());

        QCOMPARE(editor->findChild<QLineEdit*>("编辑框1")->text(), QString("????"));
        QCOMPARE(editor->findChild<QLineEdit*>("编辑框2")->text(), QString("0"));
        QCOMPARE(editor->findChild<QPlainTextEdit*>("编辑框3")->toPlainText(), kMarking1);
        QCOMPARE(editor->findChild<QWidget*>("编辑框3")->geometry(), QRect(8, 52, 448, 304));
        QCOMPARE(editor->findChild<QWidget*>("按钮2")->geometry(), QRect(376, 431, 72, 32));
        // openRecordEditor recorded the row and its record id through the context's pointers.
        QCOMPARE(selectedItemIndex_, 1);
        QCOMPARE(selectedRecordId_, id1);
    });
}

void RecordEditorTest::marksByButtonAndFunctionKeysGoThroughTheClipboard_data() {
    QTest::addColumn<QString>("button"); // empty: press the key instead
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("mark");
    QTest::newRow("√ button") << "按钮9" << 0 << 0 << "√";
    QTest::newRow("× button") << "按钮10" << 0 << 0 << "×";
    QTest::newRow("● button") << "按钮3" << 0 << 0 << "●";
    // F1, F2 and F3 give √, × and ●, and the rows with Shift or Ctrl held give the same marks.
    QTest::newRow("F1") << "" << int(Qt::Key_F1) << 0 << "√";
    QTest::newRow("F2") << "" << int(Qt::Key_F2) << 0 << "×";
    QTest::newRow("Shift+F3") << "" << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "●";
    QTest::newRow("Ctrl+F1") << "" << int(Qt::Key_F1) << int(Qt::ControlModifier) << "√";
    QTest::newRow("Shift+F2") << "" << int(Qt::Key_F2) << int(Qt::ShiftModifier) << "×";
}

void RecordEditorTest::marksByButtonAndFunctionKeysGoThroughTheClipboard() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, mark);

    // Built directly with exam, score and marking texts, so the test drives it without
    // openRecordEditor's modal loop.
    RecordEditorWindow editor(context(), {"0123", "92", "01. A 02. B"});
    QVERIFY(test::showActive(editor));
    auto* marking = editor.findChild<QPlainTextEdit*>("编辑框3");
    // Preset so the check below proves that each mark was put on the clipboard.
    QApplication::clipboard()->setText("before");
    marking->setFocus();
    QTextCursor caret = marking->textCursor();
    caret.setPosition(5); // right after the answer letter of question 01
    marking->setTextCursor(caret);

    if (button.isEmpty()) {
        QTest::keyClick(marking, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        editor.findChild<QLineEdit*>("编辑框1")->setFocus(); // the caret stays in the text
        QTest::mouseClick(editor.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // QTRY_COMPARE polls because the mark may arrive only after further events. For example, √
    // gives "01. A√ 02. B".
    QTRY_COMPARE(marking->toPlainText(), "01. A" + mark + " 02. B");
    QCOMPARE(QApplication::clipboard()->text(), mark);
    // After a button click the focus goes back to the marking box.
    QCOMPARE(QApplication::focusWidget(), marking);
    // Only the keys of the marks insert anything.
    QTest::keyClick(marking, Qt::Key_F4);
    // The wait lets any queued insertion happen before the text is checked.
    QTest::qWait(20);
    QCOMPARE(marking->toPlainText(), "01. A" + mark + " 02. B");
}

void RecordEditorTest::aMarkReplacesTheSelection() {
    RecordEditorWindow editor(context(), {"0123", "92", "01. A√ 02. B√ "});
    QVERIFY(test::showActive(editor));
    auto* marking = editor.findChild<QPlainTextEdit*>("编辑框3");
    QTextCursor selection = marking->textCursor();
    selection.setPosition(12);
    selection.setPosition(13, QTextCursor::KeepAnchor); // the √ of question 02
    marking->setTextCursor(selection);
    QTest::mouseClick(editor.findChild<QPushButton*>("按钮3"), Qt::LeftButton);
    // The selected √ of question 02 is replaced rather than kept beside the ●.
    QTRY_COMPARE(marking->toPlainText(), QString("01. A√ 02. B● "));
    QCOMPARE(QApplication::clipboard()->text(), QString("●"));
}

void RecordEditorTest::saveWritesTheRecordTheRowAndTheMarkingBox_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("visitExamBox");
    QTest::addColumn<QString>("exam");
    QTest::newRow("0123 untouched") << 0 << false << "0123";
    // Visiting the exam-number box changes nothing: a leading zero is part of the number.
    QTest::newRow("0123 visited") << 0 << true << "0123";
    QTest::newRow("???? visited") << 1 << true << "????";
}

void RecordEditorTest::saveWritesTheRecordTheRowAndTheMarkingBox() {
    QFETCH(int, row);
    QFETCH(bool, visitExamBox);
    QFETCH(QString, exam);
    const int id = list_->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    // Kept to prove that the other row is left as it was.
    const QStringList otherRow = rowTexts(*list_, 1 - row);

    editRow(row, [&](RecordEditorWindow* editor) {
        auto* score = editor->findChild<QLineEdit*>("编辑框2");
        auto* marking = editor->findChild<QPlainTextEdit*>("编辑框3");
        if (visitExamBox) {
            // The exam box gets the focus and then loses it to the score box, so it counts as
            // visited and left.
            editor->findChild<QLineEdit*>("编辑框1")->setFocus();
        }
        score->setFocus();
        // setText bypasses the typed-character filter, so 92.5 reaches the box whole; leaving the
        // box cuts it to 92, as integerInputText does.
        score->setText("92.5");
        marking->setFocus(); // leaving 编辑框2
        QCOMPARE(score->text(), QString("92"));
        marking->setPlainText("01. A√ ");
        QTest::mouseClick(editor->findChild<QPushButton*>("按钮2"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    });

    // Saving updates the edited row and the main window's marking box with the editor's texts.
    QCOMPARE(rowTexts(*list_, row), QStringList({exam, "92", "01. A√ "}));
    QCOMPARE(rowTexts(*list_, 1 - row), otherRow);
    QCOMPARE(markingBox_->toPlainText(), QString("01. A√ "));
    bool found = false;
    for (const auto& record : stored()) {
        if (record.id == id) {
            found = true;
            QCOMPARE(QString::fromStdString(record.examNumber), exam);
            QCOMPARE(record.score, std::string("92"));
            QCOMPARE(record.marking, std::string("01. A√ "));
        }
    }
    QVERIFY(found);
}

void RecordEditorTest::cancelAndCloseBoxChangeNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("取消") << false;
    QTest::newRow("close box") << true;
}

void RecordEditorTest::cancelAndCloseBoxChangeNothing() {
    QFETCH(bool, closeBox);
    const QStringList before = rowTexts(*list_, 0);
    editRow(0, [&](RecordEditorWindow* editor) {
        editor->findChild<QLineEdit*>("编辑框1")->setText("9999");
        editor->findChild<QLineEdit*>("编辑框2")->setText("1");
        editor->findChild<QPlainTextEdit*>("编辑框3")->setPlainText("changed");
        if (closeBox) {
            // close() takes the close-box route instead of a button.
            editor->close();
        } else {
            QTest::mouseClick(editor->findChild<QPushButton*>("按钮1"), Qt::LeftButton);
        }
        QVERIFY(!editor->isVisible());
    });
    // Neither the row, the main marking box nor either stored record took the edited texts.
    QCOMPARE(rowTexts(*list_, 0), before);
    QCOMPARE(markingBox_->toPlainText(), QString("shown before"));
    const auto records = stored();
    QCOMPARE(records.size(), std::size_t{2});
    for (const auto& record : records) {
        QVERIFY(record.examNumber != "9999" && record.marking != "changed");
    }
}

void RecordEditorTest::aRecordThatCannotBeWrittenChangesNothingAndSaysSo() {
    const QStringList before = rowTexts(*list_, 0);
    const int id = list_->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    // The record is deleted while its row stays listed, so saving it must fail.
    QVERIFY(results::deleteResult(*recordset_, id)); // gone while the row is still listed

    test::ShownMessage message;
    editRow(0, [&](RecordEditorWindow* editor) {
        editor->findChild<QLineEdit*>("编辑框2")->setText("100");
        // Armed before the click, because the message box opens during the click in a modal loop
        // of its own, nested inside the editor's loop.
        test::answerNextMessageBox(message);
        QTest::mouseClick(editor->findChild<QPushButton*>("按钮2"), Qt::LeftButton);
        // The editor stays open with the user's corrections.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->findChild<QLineEdit*>("编辑框2")->text(), QString("100"));
    });
    QVERIFY(message.shown);
    QCOMPARE(message.title, QString("信息："));
    QCOMPARE(message.text, RecordEditorWindow::notSavedMessage());
    QCOMPARE(rowTexts(*list_, 0), before);
    QCOMPARE(markingBox_->toPlainText(), QString("shown before"));
    // Only the other record remains: the failed save did not write the deleted one back.
    QCOMPARE(stored().size(), std::size_t{1});
}

void RecordEditorTest::returnInTheBoxesPressesNoButton() {
    // The window has no default button: Return in a box neither inserts a mark nor saves
    // a text the box has not normalised yet.
    const QStringList before = rowTexts(*list_, 0);
    editRow(0, [&](RecordEditorWindow* editor) {
        auto* marking = editor->findChild<QPlainTextEdit*>("编辑框3");
        for (const char* name : {"编辑框1", "编辑框2"}) {
            auto* box = editor->findChild<QLineEdit*>(name);
            box->setFocus();
            // Both the main Return key and the keypad Enter key are pressed in each box.
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
            // The wait lets any button that Return might have pressed act before the checks.
            QTest::qWait(20);
            QVERIFY2(editor->isVisible(), name);
            // kMarking0 left unchanged shows that no mark was inserted.
            QCOMPARE(marking->toPlainText(), kMarking0);
        }
    });
    QCOMPARE(rowTexts(*list_, 0), before);
    QCOMPARE(markingBox_->toPlainText(), QString("shown before"));
}

// On a slow machine the window system may activate the editor only once it is closed: Qt
// then gives the focus to the widget after the one last focused in the tab order, although
// it is hidden, and the editor is destroyed with the focus in that box. No filter of the
// boxes may use a box whose destructor has begun (the sanitizer build stops on such a use).
void RecordEditorTest::destroyedWithTheFocusInABox() {
    const QStringList before = rowTexts(*list_, 0);
    // The score starts as 92.5, which leaving its box would normalise.
    auto editor = std::make_unique<RecordEditorWindow>(
        context(), RecordEditorTexts{"0123", "92.5", kMarking0});
    auto* score = editor->findChild<QLineEdit*>("编辑框2");
    editor->show();
    editor->findChild<QWidget*>("编辑框3")->setFocus(); // 编辑框2 follows it in the tab order
    // reject hides the editor; QTRY then waits until the focus has landed on the hidden score box.
    editor->reject();
    QTRY_COMPARE(QApplication::focusWidget(), score);
    QVERIFY(!score->isVisible());

    editor.reset();
    // Destroying the editor takes the focus with it.
    QVERIFY(QApplication::focusWidget() == nullptr);
    QCOMPARE(rowTexts(*list_, 0), before);
    // The first loaded result keeps its score of 92: reject wrote nothing, even though the box
    // held 92.5.
    QCOMPARE(stored().front().score, std::string("92"));
}

QTEST_MAIN(RecordEditorTest)
#include "RecordEditorTest.moc"
