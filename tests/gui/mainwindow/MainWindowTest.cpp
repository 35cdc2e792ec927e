/*
 * Qt Test suite that starts the main window inside a throwaway program folder and drives it the
 * way a user would, with clicks, keys, menu actions and scripted dialog answers. Each slot first
 * seeds the folder with settings, an answer key and stored results, because the window reads them
 * when it starts. It then checks both the widgets and what actually reached the settings file and
 * the results database. Queued dialog replies (files, inputs, yes/no answers) are used in order,
 * so they must be pushed before the click that asks for them. Failure paths are reached by closing
 * the connection, capping file size with FileSizeLimit, or replacing the database file under the
 * running window.
 */
#include "ActiveWindows.h"
#include "TestSupport.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/DatabasePassword.h"
#include "platform/files/Files.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/StatusBarParts.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/editor/RecordEditorWindow.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace dtk;
using namespace dtk::testing;
namespace msg = dtk::ui::messages;

namespace {

// Builds a key of `questions` identical entries; keyOf(3) gives three {"A", "2"} entries, and
// callers pass only counts of zero or more.
std::vector<results::AnswerKeyEntry> keyOf(int questions, const std::string& answer = "A",
                                           const std::string& score = "2") {
    return std::vector<results::AnswerKeyEntry>(static_cast<std::size_t>(questions),
                                                {answer, score});
}

// Reads the key grid in its own coordinates, where row 0 holds the question numbers and column 0
// the row captions, so the first answer is cell(w, 1, 1) while the table's own item for it is (0,
// 0).
QString cell(RunningWindow& w, int row, int column) {
    return w.ctx().controls.keyGrid->cell(row, column);
}

// How the grid draws a cell's text horizontally: its own alignment, or its header's.
Qt::Alignment horizontalAlignment(const widgets::GridControl& grid, int row, int column) {
    // Stays invalid when a body cell has no item; byDefault then also stays empty, so such a cell
    // reports no horizontal alignment at all.
    QVariant own;
    Qt::Alignment byDefault;
    // Grid row 0 and column 0 are drawn by the table's headers, so the other index minus one names
    // the header section; grid cell (0, 40) reads horizontal header section 39.
    if (row == 0 || column == 0) {
        const bool top = row == 0;
        own = grid.model()->headerData(top ? column - 1 : row - 1,
                                       top ? Qt::Horizontal : Qt::Vertical, Qt::TextAlignmentRole);
        byDefault = (top ? grid.horizontalHeader() : grid.verticalHeader())->defaultAlignment();
    } else if (const QTableWidgetItem* item = grid.item(row - 1, column - 1)) {
        own = item->data(Qt::TextAlignmentRole);
    }
    // An alignment stored on the item or header section wins; only when none is stored does the
    // header's default apply.
    const Qt::Alignment alignment = own.isValid() ? Qt::Alignment(own.toInt()) : byDefault;
    // Masking drops the vertical bits, so a stored AlignHCenter | AlignVCenter compares equal to
    // Qt::AlignHCenter.
    return alignment & Qt::AlignHorizontal_Mask;
}

// findChild with a string matches the object name, so each menu action must carry its caption as
// object name; trigger() runs the handler without the menu ever being shown.
void triggerMenuItem(RunningWindow& w, const char* caption) {
    w.ctx().controls.answerKeyMenu->findChild<QAction*>(QString::fromUtf8(caption))->trigger();
}

// visualItemRect is in viewport coordinates, which is why the click is sent to the viewport and
// not to the list itself.
void clickRow(QTreeWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    // The marking column is 4000 pixels wide: click near the row's left end.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 10, rect.center().y()));
}

// Loads a picture through "载入图片" and grades it with "阅卷"; waits for the tick.
void loadAndGrade(RunningWindow& w, const QString& path) {
    // The open dialog takes the next queued path, so it is pushed before "按钮1" is clicked. If
    // grading never arms the timer, the final check passes at once, so callers that expect nothing
    // to happen wait a little longer themselves.
    w.dialogs.files.push_back(path);
    QTest::mouseClick(w.find<QPushButton>("按钮1"), Qt::LeftButton);
    // "按钮8" only arms the grading timer; the work runs on its tick, hence the wait below.
    QTest::mouseClick(w.find<QPushButton>("按钮8"), Qt::LeftButton);
    // Polls until the timer has stopped, meaning the tick has run and grading has finished or
    // given up.
    QTRY_VERIFY(!w.ctx().controls.gradingTimer->isActive());
}

// While it lives no file of this process may grow past `bytes`; a write beyond fails with
// EFBIG instead of ending the process. Unlike permissions, this stops root too.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored before the limit is lowered, so a write past it returns EFBIG instead of
    // the signal's default action ending the test process; the previous handler is kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit changes and the hard limit is kept, so the destructor can raise the
        // soft limit back. With 0 bytes, any write that grows a file fails.
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        // Records whether the limit took effect; tests check isSet() before relying on writes
        // failing.
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Restored after the limit, so the handler goes back to its old state only once writes can
        // no longer exceed the cap.
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Copies are disabled so the old limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return set_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
    bool set_ = false;
};

} // namespace

// Qt Test runs each private slot as a test function; a slot named X_data fills a table whose rows
// run X once each, read through QFETCH and QTEST.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void firstStartUsesDefaultsAndWritesNothing();
    void startupReadsSettings_data();
    void startupReadsSettings();
    void unopenableDatabaseIsReportedOnceAndLeftAlone();
    void scannerSourcesFillTheSourceList();
    void questionCountDialog_data();
    void questionCountDialog();
    void loweredCountLosesTheDroppedCells();
    void pasteAndCopyCells();
    void savedKeyComesBackAtTheNextStart();
    void keyThatCannotBeSavedIsNotReportedAsSaved();
    void gradesALoadedSheetEndToEnd();
    void sheetWithoutTopLineAsksToStraightenIt();
    void sheetWithoutLeftLineFails();
    void resultThatCannotBeStoredIsNotListed();
    void unreadablePictureIsNotGraded_data();
    void unreadablePictureIsNotGraded();
    void unreadableScannedPageIsNotGraded();
    void gradingNeedsAShownSheetAndStartsOnEnter();
    void saveAsWritesTheLoadedBytes();
    void presetsAndSettingsHandlersWriteSysIni();
    void layoutHandlersResizeTheKey();
    void previewShowsAStoredResult();
    void deleteSelectedResult();
    void deleteThatFailsKeepsTheRow();
    void deleteAllAsksFirst();
    void deleteAllQuestionBox();
    void deleteAllKeepsTheKeyAndRestartsIds();
    void deleteAllThatFailsKeepsEverything_data();
    void deleteAllThatFailsKeepsEverything();
    void listedRowIsNotActedOnOnceAnotherProgramReplacedTheDatabase_data();
    void listedRowIsNotActedOnOnceAnotherProgramReplacedTheDatabase();
    void sheetGradedIntoAReplacedDatabaseListsThatDatabase();
};

// With an empty folder, the window must come up with built-in defaults, show no message and write
// no settings file.
void MainWindowTest::firstStartUsesDefaultsAndWritesNothing() {
    ProgramFolder folder;
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    QCOMPARE(w.window->windowTitle(), QStringLiteral("Qelvo答题卡阅卷系统V3.0(扫描仪)"));
    // The client area of the 1057 x 713 window, fixed.
    QCOMPARE(w.window->size(), QSize(1051, 688));
    // Equal minimum and maximum sizes make the window fixed-size.
    QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
    // A normal top-level window, not a tool window, which desktops leave out of the taskbar.
    QCOMPARE(w.window->windowType(), Qt::Window);
    QVERIFY(w.window->isWindow() && w.window->parentWidget() == nullptr);
    QVERIFY(w.window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Closing this window ends the application.
    QVERIFY(w.window->testAttribute(Qt::WA_QuitOnClose));

    // Defaults are correction on (1), fill precision 2 on both the value and the slider, and
    // threshold 200.
    QVERIFY(c.correction->isChecked());
    QCOMPARE(w.g().correctionEnabled, 1);
    QCOMPARE(w.g().fillPrecision, 2);
    QCOMPARE(c.fillPrecision->value(), 2);
    QCOMPARE(w.g().threshold, 200);
    // "选择框1" is the auto-grade box checked in the settings tests; it starts unticked.
    QVERIFY(!w.find<QCheckBox>("选择框1")->isChecked());
    QVERIFY(c.fortyMode->isChecked());
    QVERIFY(!c.seventyFiveMode->isChecked());
    // No key stored yet: the form's 76 columns are cut to the 40-question layout.
    QCOMPARE(c.keyGrid->gridColumnCount(), 41);
    QCOMPARE(w.g().questionCount, 40);
    QCOMPARE(c.keyGroup->title(), QStringLiteral("设置答案（共40题）"));
    QCOMPARE(cell(w, 0, 0), QStringLiteral("题号"));
    QCOMPARE(cell(w, 1, 0), QStringLiteral("答案"));
    QCOMPARE(cell(w, 2, 0), QStringLiteral("分数"));
    QCOMPARE(cell(w, 0, 40), QStringLiteral("40"));
    // Covers the header row, the caption column and body cells through the last column, 40; each
    // is centred, whether by its own alignment or by its header's default.
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 0}, {2, 0}, {1, 1}, {2, 40}}) {
        QCOMPARE(horizontalAlignment(*c.keyGrid, row, column), Qt::AlignHCenter);
    }
    // Only part 1 has fixed text; part 0 is checked only for being non-empty.
    QCOMPARE(widgets::statusBarPartText(*c.statusBar, 1), QStringLiteral("阅卷时答题卡要放平整！"));
    QVERIFY(!widgets::statusBarPartText(*c.statusBar, 0).isEmpty());
    QCOMPARE(c.resultsList->topLevelItemCount(), 0);
    QCOMPARE(c.resultsList->headerItem()->text(2), QStringLiteral("    批阅情况"));
    // The marking column is 4000 pixels wide, which clickRow accounts for.
    QCOMPARE(c.resultsList->columnWidth(2), 4000);

    QVERIFY(w.dialogs.messages.empty());
    // Defaults are not written back at start: no ini file appears.
    QVERIFY(!QFile::exists(QString::fromStdString(folder.iniPath())));
    // A first run gets a usable, empty results database.
    QVERIFY(QFile::exists(QString::fromStdString(folder.databasePath())));
}

// Each row seeds settings and a key, then states what start-up must make of them. Worked rule from
// the rows: a count is cut to the layout's maximum only when the stored key is longer than that
// maximum. Key 50 with count 50 in the forty layout gives 40, while key 10 with count 90 in the
// seventy-five layout keeps 90. Without "题数" the count reads as 75.
void MainWindowTest::startupReadsSettings_data() {
    QTest::addColumn<QStringList>("ini");  // key=value pairs
    QTest::addColumn<int>("keyQuestions"); // -1: no key stored
    QTest::addColumn<int>("correction");
    QTest::addColumn<int>("fillPrecision");
    QTest::addColumn<int>("trackBar");
    QTest::addColumn<bool>("autoGrade");
    QTest::addColumn<int>("checkedMode"); // 0 none, 2 forty, 3 seventy-five
    // Includes the caption column, so 41 columns means 40 questions.
    QTest::addColumn<int>("gridColumns");
    QTest::addColumn<int>("questionCount");

    QTest::newRow("mode 2, key 50, count 50: cut to 40")
        << QStringList{"模式选择=2", "题数=50"} << 50 << 1 << 2 << 2 << false << 2 << 41 << 40;
    QTest::newRow("mode 2, key 50, count 30: grid cut, count kept")
        << QStringList{"模式选择=2", "题数=30"} << 50 << 1 << 2 << 2 << false << 2 << 41 << 30;
    QTest::newRow("mode 2, key 40, count 75: nothing cut")
        << QStringList{} << 40 << 1 << 2 << 2 << false << 2 << 41 << 75;
    QTest::newRow("mode 3, key 80, count 90: cut to 75")
        << QStringList{"模式选择=3", "题数=90"} << 80 << 1 << 2 << 2 << false << 3 << 76 << 75;
    QTest::newRow("mode 3, key 10, count 90: nothing cut")
        << QStringList{"模式选择=3", "题数=90"} << 10 << 1 << 2 << 2 << false << 3 << 11 << 90;
    // An unknown or empty mode checks neither layout radio, and the grid simply follows the key's
    // length: 10 questions, 11 columns.
    QTest::newRow("mode 5 checks no layout")
        << QStringList{"模式选择=5"} << 10 << 1 << 2 << 2 << false << 0 << 11 << 75;
    QTest::newRow("empty mode checks no layout")
        << QStringList{"模式选择="} << 10 << 1 << 2 << 2 << false << 0 << 11 << 75;
    // The stored precision is used as is, while the slider clamps it; 50 shows as 40 and 0 as 1.
    QTest::newRow("fill precision above the bar")
        << QStringList{"涂块精度=50"} << 10 << 1 << 50 << 40 << false << 2 << 11 << 75;
    QTest::newRow("fill precision below the bar")
        << QStringList{"涂块精度=0"} << 10 << 1 << 0 << 1 << false << 2 << 11 << 75;
    // "3.9" is truncated, not rounded, to 3.
    QTest::newRow("fill precision truncated")
        << QStringList{"涂块精度=3.9"} << 10 << 1 << 3 << 3 << false << 2 << 11 << 75;
    // Only values that read as the number 1 turn a switch on: "1.0" does, while "true" and "2"
    // leave it off.
    QTest::newRow("on/off: 1.0 on, auto grade 1")
        << QStringList{"是否修正=1.0", "自动批阅=1"} << 10 << 1 << 2 << 2 << true << 2 << 11 << 75;
    QTest::newRow("on/off: true and 2 are off") << QStringList{"是否修正=true", "自动批阅=2"} << 10
                                                << 0 << 2 << 2 << false << 2 << 11 << 75;
}

void MainWindowTest::startupReadsSettings() {
    QFETCH(QStringList, ini);
    QFETCH(int, keyQuestions);
    ProgramFolder folder;
    // Each entry is "key=value"; "模式选择=" splits into the key and an empty value, so kv[1] always
    // exists.
    for (const QString& pair : ini) {
        const QStringList kv = pair.split(QLatin1Char('='));
        folder.writeSetting(kv[0].toStdString(), kv[1].toStdString());
    }
    // -1 in the table means no key is stored at all.
    if (keyQuestions >= 0) {
        folder.seedKey(keyOf(keyQuestions));
    }
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    QTEST(w.g().correctionEnabled, "correction");
    QCOMPARE(c.correction->isChecked(), w.g().correctionEnabled == 1);
    QTEST(w.g().fillPrecision, "fillPrecision");
    QTEST(c.fillPrecision->value(), "trackBar");
    QTEST(w.find<QCheckBox>("选择框1")->isChecked(), "autoGrade");
    // Folds the two layout radios into the table's code: 2 forty, 3 seventy-five, 0 neither.
    QTEST(c.fortyMode->isChecked() ? 2 : c.seventyFiveMode->isChecked() ? 3 : 0, "checkedMode");
    QTEST(c.keyGrid->gridColumnCount(), "gridColumns");
    QTEST(w.g().questionCount, "questionCount");
    QCOMPARE(c.keyGroup->title(), QStringLiteral("设置答案（共%1题）").arg(w.g().questionCount));
    // Every row stores at least 10 questions, so the first question's cells exist and hold keyOf's
    // defaults.
    QCOMPARE(cell(w, 1, 1), QStringLiteral("A"));
    QCOMPARE(cell(w, 2, 1), QStringLiteral("2"));
}

// A results file the window cannot open must be reported once, list nothing, and be left byte for
// byte as it was rather than replaced.
void MainWindowTest::unopenableDatabaseIsReportedOnceAndLeftAlone() {
    ProgramFolder folder;
    // 4096 bytes of one repeated value, which no database can open.
    const Bytes garbage(4096, 0x5A);
    writeFileIn(folder, "dtk.mdb", garbage);
    RunningWindow w;

    QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
    QVERIFY(w.dialogs.messages[0].text.contains(QStringLiteral("dtk.mdb")));
    QCOMPARE(w.ctx().controls.resultsList->topLevelItemCount(), 0);
    QFile file(QString::fromStdString(folder.databasePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The same 4096 bytes must still be there, so start-up did not overwrite the file with a blank
    // database.
    QCOMPARE(file.readAll(), QByteArray(4096, 0x5A));
}

// With the first argument false the window reports the one failure text and lists no source, yet
// the key grid is still set up. Given sources, the combo lists each source's product name in
// order, with the first selected.
void MainWindowTest::scannerSourcesFillTheSourceList() {
    {
        ProgramFolder folder;
        RunningWindow w(false);
        QCOMPARE(w.dialogs.messageTexts(), QStringList{QStringLiteral("打开数据源管理失败。")});
        QCOMPARE(w.find<QComboBox>("来源列表")->count(), 0);
        QCOMPARE(w.ctx().controls.keyGroup->title(), QStringLiteral("设置答案（共40题）"));
    }
    {
        ProgramFolder folder;
        const QList<scanner::SourceInfo> found = {
            {"pnm:0", "Noname", "PNM file reader", "virtual"},
            {"test:0", "Noname", "frontend-tester", "virtual"}};
        RunningWindow w(true, found);
        QComboBox* sources = w.find<QComboBox>("来源列表");
        // Polled, since the list may be filled after the window's constructor returns.
        QTRY_COMPARE(sources->count(), 2);
        QCOMPARE(sources->itemText(0), found[0].productName());
        QCOMPARE(sources->itemText(1), found[1].productName());
        QCOMPARE(sources->currentIndex(), 0);
        QVERIFY(w.dialogs.messages.empty());
    }
}

// An invalid QVariant stands for Cancel. Any other entry is clamped to 0 to the layout maximum,
// and that maximum is named in the prompt.
void MainWindowTest::questionCountDialog_data() {
    QTest::addColumn<int>("mode");       // checked layout radio: 0, 2 or 3
    QTest::addColumn<QVariant>("entry"); // invalid: Cancel
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("written");

    QTest::newRow("cancel changes nothing")
        << 2 << QVariant() << "请输入题数！小于等于40有效！" << 40 << false;
    QTest::newRow("empty entry gives 0")
        << 2 << QVariant(QString()) << "请输入题数！小于等于40有效！" << 0 << true;
    QTest::newRow("above 40 gives 40")
        << 2 << QVariant(QStringLiteral("100")) << "请输入题数！小于等于40有效！" << 40 << true;
    QTest::newRow("negative gives 0")
        << 2 << QVariant(QStringLiteral("-3")) << "请输入题数！小于等于40有效！" << 0 << true;
    QTest::newRow("75 layout") << 3 << QVariant(QStringLiteral("60"))
                               << "请输入题数！小于等于75有效！" << 60 << true;
    // With no layout radio checked the maximum is 0, so even "12" becomes 0.
    QTest::newRow("no layout: maximum 0")
        << 0 << QVariant(QStringLiteral("12")) << "请输入题数！小于等于0有效！" << 0 << true;
}

void MainWindowTest::questionCountDialog() {
    QFETCH(int, mode);
    QFETCH(QVariant, entry);
    QFETCH(int, count);
    QFETCH(bool, written);
    ProgramFolder folder;
    // Mode 0 matches neither layout radio.
    folder.writeSetting("模式选择", std::to_string(mode));
    folder.writeSetting("题数", "40");
    folder.seedKey(keyOf(40));
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    // An invalid table value becomes nullopt, which the fixture answers as Cancel.
    w.dialogs.inputs.push_back(entry.isValid() ? std::optional<QString>(entry.toString())
                                               : std::nullopt);
    QTest::mouseClick(c.setCountButton, Qt::LeftButton);

    QTEST(w.dialogs.prompts.value(0), "prompt");
    QCOMPARE(w.g().questionCount, count);
    // One column per question plus the caption column.
    QCOMPARE(c.keyGrid->gridColumnCount(), count + 1);
    QCOMPARE(c.keyGroup->title(), QStringLiteral("设置答案（共%1题）").arg(count));
    // On Cancel the ini keeps the "40" the test wrote; otherwise the clamped count is written.
    QCOMPARE(folder.setting("题数"),
             written ? std::optional(std::to_string(count)) : std::optional<std::string>("40"));
}

// Lowering the count to 5 and raising it back to 10 keeps questions 1 to 5. Questions 6 to 10
// return with their numbers but with empty answer and score cells.
void MainWindowTest::loweredCountLosesTheDroppedCells() {
    ProgramFolder folder;
    folder.writeSetting("题数", "10");
    folder.seedKey(keyOf(10, "B", "1"));
    RunningWindow w;
    // Both inputs are used in order by the two clicks below.
    w.dialogs.inputs = {QStringLiteral("5"), QStringLiteral("10")};
    QTest::mouseClick(w.ctx().controls.setCountButton, Qt::LeftButton);
    QTest::mouseClick(w.ctx().controls.setCountButton, Qt::LeftButton);

    // Question 5 survived the cut with its seeded "B".
    QCOMPARE(cell(w, 1, 5), QStringLiteral("B"));
    for (int q = 6; q <= 10; ++q) {
        QCOMPARE(cell(w, 0, q), QString::number(q));
        QCOMPARE(cell(w, 1, q), QString());
        QCOMPARE(cell(w, 2, q), QString());
    }
}

void MainWindowTest::pasteAndCopyCells() {
    ProgramFolder folder;
    RunningWindow w;
    widgets::GridControl& grid = *w.ctx().controls.keyGrid;

    grid.setCurrentCell(0, 0); // grid cell (1, 1)
    // Tabs separate columns and CR-LF separates rows, so this 2 x 2 block lands on answers and
    // scores of questions 1 and 2.
    QApplication::clipboard()->setText(QStringLiteral("A\tBD\r\n2\t3\r\n"));
    triggerMenuItem(w, "粘贴");
    QCOMPARE(cell(w, 1, 1), QStringLiteral("A"));
    QCOMPARE(cell(w, 1, 2), QStringLiteral("BD"));
    QCOMPARE(cell(w, 2, 1), QStringLiteral("2"));
    QCOMPARE(cell(w, 2, 2), QStringLiteral("3"));

    grid.setCurrentCell(0, 38); // grid cell (1, 39): the third cell falls outside
    // Commas also separate cells. Starting at question 39, "C" and "D" fill questions 39 and 40,
    // and "E" is dropped rather than adding a column.
    QApplication::clipboard()->setText(QStringLiteral("C,D,E"));
    triggerMenuItem(w, "粘贴");
    QCOMPARE(cell(w, 1, 39), QStringLiteral("C"));
    QCOMPARE(cell(w, 1, 40), QStringLiteral("D"));
    QCOMPARE(grid.gridColumnCount(), 41);

    // Right button on another cell: the menu comes first and pastes at the focus cell; the
    // grid moves its focus to the pressed cell only afterwards.
    grid.setCurrentCell(1, 4); // grid cell (2, 5)
    // Runs from the event loop while the right press has the menu up; it pastes and then hides the
    // menu so the press can return.
    QApplication::clipboard()->setText(QStringLiteral("Z"));
    QTimer::singleShot(0, [&w] {
        triggerMenuItem(w, "粘贴");
        w.ctx().controls.answerKeyMenu->hide();
    });
    const QRect pressed = grid.visualItemRect(grid.item(0, 6)); // grid cell (1, 7)
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, pressed.center());
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, pressed.center());
    // "Z" went to the focus cell set above, grid (2, 5), not to the pressed cell, and focus then
    // moved to grid (1, 7).
    QCOMPARE(cell(w, 2, 5), QStringLiteral("Z"));
    QCOMPARE(cell(w, 1, 7), QString());
    QCOMPARE(grid.focusCell(), std::make_pair(1, 7));

    // With nothing selected, copying must leave the clipboard untouched.
    grid.clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    triggerMenuItem(w, "复制");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));

    // Table range (0, 0)-(1, 1) is grid cells (1, 1)-(2, 2); the copied text has no trailing
    // CR-LF, unlike the text pasted earlier.
    grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    triggerMenuItem(w, "复制");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\tBD\r\n2\t3"));
}

// One folder spans three windows, so what the first saves is what the next ones read at start.
void MainWindowTest::savedKeyComesBackAtTheNextStart() {
    ProgramFolder folder;
    {
        RunningWindow w;
        // Cuts the grid to 3 questions; question 3 is left empty before saving.
        w.dialogs.inputs = {QStringLiteral("3")};
        QTest::mouseClick(w.ctx().controls.setCountButton, Qt::LeftButton);
        widgets::GridControl& grid = *w.ctx().controls.keyGrid;
        grid.setCell(1, 1, QStringLiteral("A"));
        grid.setCell(2, 1, QStringLiteral("2"));
        grid.setCell(1, 2, QStringLiteral("BD"));
        grid.setCell(2, 2, QStringLiteral("1.5"));
        QTest::mouseClick(w.ctx().controls.saveKeyButton, Qt::LeftButton);
        QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kSaved});
    }
    {
        RunningWindow w;
        // Three questions plus the caption column.
        QCOMPARE(w.ctx().controls.keyGrid->gridColumnCount(), 4);
        QCOMPARE(cell(w, 1, 2), QStringLiteral("BD"));
        QCOMPARE(cell(w, 2, 2), QStringLiteral("1.5"));
        QCOMPARE(cell(w, 1, 3), QString()); // an empty cell comes back empty
        QCOMPARE(cell(w, 0, 3), QStringLiteral("3"));

        // A grid without question columns stores an empty key.
        w.dialogs.inputs = {QStringLiteral("0")};
        // Count 0 leaves only the caption column; saving that still reports success and stores an
        // empty key.
        QTest::mouseClick(w.ctx().controls.setCountButton, Qt::LeftButton);
        QTest::mouseClick(w.ctx().controls.saveKeyButton, Qt::LeftButton);
        QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kSaved});
    }
    // Checked after the windows above are destroyed, directly in the database.
    QVERIFY(folder.storedKey().empty());
    RunningWindow w;
    QCOMPARE(w.ctx().controls.keyGrid->gridColumnCount(), 1);
}

// With the connection closed, saving must report failure and leave the two stored entries
// untouched.
void MainWindowTest::keyThatCannotBeSavedIsNotReportedAsSaved() {
    ProgramFolder folder;
    folder.seedKey({{"A", "2"}, {"B", "3"}});
    RunningWindow w;
    w.ctx().connection->close();
    QTest::mouseClick(w.ctx().controls.saveKeyButton, Qt::LeftButton);
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kKeyNotSaved});
    QCOMPARE(folder.storedKey().size(), std::size_t{2});
}

void MainWindowTest::gradesALoadedSheetEndToEnd() {
    ProgramFolder folder;
    // Three questions worth 2, 3 and 1.5, with correction off.
    folder.writeSetting("题数", "3");
    folder.seedKey({{"A", "2"}, {"BD", "3"}, {"C", "1.5"}});
    folder.writeSetting("是否修正", "0");
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    // Marks "A" and "BD" and leaves question 3 blank, under exam number 0123.
    const QString path = writeFileIn(folder, "sheet.bmp", makeSheet("0123", {"A", "BD", ""}));

    loadAndGrade(w, path);

    QCOMPARE(w.dialogs.fileRequests.at(0).kind, widgets::CommonDialog::Kind::Open);
    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(c.gradingState->text(), msg::kGradingSucceeded);
    QCOMPARE(widgets::textColour(*c.gradingState), ui::kGreen);
    // Questions 1 and 2 are right and question 3 unanswered, so the score is 2 + 3 = 5 and
    // question 3's 1.5 is not earned.
    const QString marking = QStringLiteral("01. A√ 02. BD√ 03.●× ");
    QCOMPARE(c.markingBox->toPlainText(), marking);
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = c.resultsList->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("0123"));
    QCOMPARE(row->text(1), QStringLiteral("5"));
    QCOMPARE(row->text(2), marking);
    // The row keeps the stored result's id; the first result in a fresh database gets 1.
    QCOMPARE(row->data(0, Qt::UserRole).toInt(), 1);
    // Four space-separated edge values, none 0; the tests for missing lines see a 0 in the first
    // or second place.
    QCOMPARE(c.edgeBox->text().split(QLatin1Char(' ')).size(), 4);
    QVERIFY(!c.edgeBox->text().split(QLatin1Char(' ')).contains(QStringLiteral("0")));

    const auto stored = folder.storedResults();
    QCOMPARE(stored.size(), std::size_t{1});
    QCOMPARE(stored[0].examNumber, std::string("0123"));
    QCOMPARE(stored[0].score, std::string("5"));
    QCOMPARE(QString::fromStdString(stored[0].marking), marking);
    // The stored picture is a BMP, longer than 54 bytes and starting with "BM", and it equals what
    // the shown bitmap saves to.
    const Bytes picture = folder.storedPicture(stored[0].id);
    QVERIFY(picture.size() > 54 && picture[0] == 'B' && picture[1] == 'M');
    QCOMPARE(picture, w.g().sheetBitmap.save());

    // Grading painted its marks; "复位" draws the sheet again without them.
    const Canvas& canvas = c.sheetCanvas->canvas();
    // Counts pixels of exactly 0xFF008000; the sheet itself contains none, so any found were
    // painted by grading.
    auto greenPixels = [&canvas] {
        int n = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                n += canvas.pixelRgb(x, y) == 0xFF008000u ? 1 : 0;
            }
        }
        return n;
    };
    QVERIFY(greenPixels() > 0);
    // Reset redraws the loaded sheet, so no marks remain.
    QTest::mouseClick(c.resetButton, Qt::LeftButton);
    QCOMPARE(greenPixels(), 0);
}

void MainWindowTest::sheetWithoutTopLineAsksToStraightenIt() {
    ProgramFolder folder;
    RunningWindow w;
    // The third argument false gives a sheet whose first edge value comes out 0.
    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0123", {"A"}, false)));

    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kPlaceSheetStraight});
    QCOMPARE(w.dialogs.messages[0].icon, widgets::DialogService::Icon::Exclamation);
    QCOMPARE(w.ctx().controls.gradingState->text(), msg::kGradingState);
    QCOMPARE(widgets::textColour(*w.ctx().controls.gradingState), ui::kBlack);
    // Grading stops at that first edge and asks for the sheet to be placed straight; the state
    // returns to its neutral text and black, and nothing is stored.
    QVERIFY(w.ctx().controls.edgeBox->text().startsWith(QStringLiteral("0 ")));
    QVERIFY(folder.storedResults().empty());
}

void MainWindowTest::sheetWithoutLeftLineFails() {
    ProgramFolder folder;
    RunningWindow w;
    // The fourth argument false gives a sheet whose second edge value comes out 0; this fails with
    // the red state and no message at all.
    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0123", {"A"}, true, false)));

    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(w.ctx().controls.gradingState->text(), msg::kGradingFailed);
    QCOMPARE(widgets::textColour(*w.ctx().controls.gradingState), ui::kRed);
    QCOMPARE(w.ctx().controls.edgeBox->text().split(QLatin1Char(' ')).value(1),
             QStringLiteral("0"));
    QVERIFY(folder.storedResults().empty());
    QCOMPARE(w.ctx().controls.resultsList->topLevelItemCount(), 0);
}

void MainWindowTest::resultThatCannotBeStoredIsNotListed() {
    ProgramFolder folder;
    RunningWindow w;
    // Grading runs, but storing into the closed connection fails, so the sheet is reported, marked
    // failed and not listed.
    w.ctx().connection->close();
    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0123", {"A"})));

    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kResultNotStored});
    QCOMPARE(w.ctx().controls.gradingState->text(), msg::kGradingFailed);
    QCOMPARE(widgets::textColour(*w.ctx().controls.gradingState), ui::kRed);
    QCOMPARE(w.ctx().controls.resultsList->topLevelItemCount(), 0);
}

void MainWindowTest::unreadablePictureIsNotGraded_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // Content that is not a picture, an empty file, and a path never written.
    QTest::newRow("no picture") << QByteArray("not a picture\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("gone before it was read") << QByteArray() << false;
}

// A sheet was graded and is still on the canvas; the next file cannot be shown, so "阅卷"
// must not grade (and store) that sheet once more.
void MainWindowTest::unreadablePictureIsNotGraded() {
    // Runs after a good sheet was graded and stored, so any second row or stored result would come
    // from grading the old sheet again.
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    ProgramFolder folder;
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    loadAndGrade(w, writeFileIn(folder, "good.bmp", makeSheet("0123", {"A"})));
    QCOMPARE(c.gradingState->text(), msg::kGradingSucceeded);
    const Bytes shown = w.g().sheetBitmap.save();

    // When `exists` is false the path names a file that was never created.
    const QString bad = exists
                            ? writeFileIn(folder, "bad.jpg", Bytes(content.begin(), content.end()))
                            : QString::fromStdString(folder.path() + "/bad.jpg");
    loadAndGrade(w, bad);

    // Gives a wrongly armed grading tick time to run before the counts are checked.
    QTest::qWait(100);
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(folder.storedResults().size(), std::size_t{1});
    QCOMPARE(c.gradingState->text(), msg::kGradingState);
    QCOMPARE(widgets::textColour(*c.gradingState), ui::kBlack);
    // The message names the path that failed.
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kPictureUnreadable.arg(bad)});
    QCOMPARE(w.dialogs.messages[0].icon, widgets::DialogService::Icon::Error);
    // The image to grade is cleared, which is what keeps "阅卷" and "复位" from acting on the old
    // sheet.
    QVERIFY(w.g().currentSheetImage.empty());
    // The previous sheet stays on view, and "复位" has nothing of this file to draw.
    QCOMPARE(w.g().sheetBitmap.save(), shown);
    // Reset finds no image and leaves the previous bitmap as it was.
    QTest::mouseClick(c.resetButton, Qt::LeftButton);
    QCOMPARE(w.g().sheetBitmap.save(), shown);
}

// Pages arrive from the scanner as events; one that does not decode is reported, and with
// "扫描后自动阅卷" ticked it is not graded as the sheet before it.
void MainWindowTest::unreadableScannedPageIsNotGraded() {
    // Auto-grade is ticked first, so a good delivered page is graded without any click.
    ProgramFolder folder;
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    QTest::mouseClick(w.find<QCheckBox>("选择框1"), Qt::LeftButton);
    const Bytes good = makeSheet("0456", {"A"});
    // Delivers a page as the scanner would; the list is then polled until grading has added its
    // row.
    w.scanner->deliverPage(good);
    QTRY_COMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(c.gradingState->text(), msg::kGradingSucceeded);

    // A bare four-byte "BM" start and an empty page; neither decodes.
    for (const Bytes& bad : {Bytes{'B', 'M', 0, 0}, Bytes{}}) {
        w.scanner->deliverPage(bad);
        // "另存" has the page as it came.
        QTRY_COMPARE(w.g().sourceImage, bad);
        // Grading is asked for explicitly too; it must find nothing to grade.
        QTest::mouseClick(c.gradeButton, Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(c.resultsList->topLevelItemCount(), 1);
        QCOMPARE(folder.storedResults().size(), std::size_t{1});
        QCOMPARE(c.gradingState->text(), msg::kGradingState);
        QCOMPARE(widgets::textColour(*c.gradingState), ui::kBlack);
        QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kScannedPageUnreadable});
        // Cleared so each bad page must raise exactly one message of its own.
        w.dialogs.messages.clear();
    }
}

// Grading needs a loaded sheet, and the button starts it only on a click or Return. A second
// request while the timer is armed adds no second result.
void MainWindowTest::gradingNeedsAShownSheetAndStartsOnEnter() {
    ProgramFolder folder;
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    // A sentinel text: any state change by grading would replace it.
    c.gradingState->setText(QStringLiteral("unchanged"));

    // No sheet is loaded yet, so the click changes nothing and arms nothing.
    QTest::mouseClick(c.gradeButton, Qt::LeftButton);
    QCOMPARE(c.gradingState->text(), QStringLiteral("unchanged"));
    QVERIFY(!c.gradingTimer->isActive());

    w.dialogs.files.push_back(writeFileIn(folder, "sheet.bmp", makeSheet("0123", {"A"})));
    QTest::mouseClick(w.find<QPushButton>("按钮1"), Qt::LeftButton);
    // A letter key on the focused button does not start grading.
    QTest::keyClick(c.gradeButton, Qt::Key_A);
    QCOMPARE(c.gradingState->text(), QStringLiteral("unchanged"));
    QVERIFY(!c.gradingTimer->isActive());

    // Return sets the neutral state and arms the timer with the fixed period.
    QTest::keyClick(c.gradeButton, Qt::Key_Return);
    QCOMPARE(c.gradingState->text(), msg::kGradingState);
    QCOMPARE(c.gradingTimer->period(), ui::kGradingTimerPeriod);
    // Asking again while armed keeps the one pending tick.
    QTest::mouseClick(c.gradeButton, Qt::LeftButton);
    QTRY_COMPARE(c.gradingState->text(), msg::kGradingSucceeded);
    // After grading finishes, a short wait shows that only one row was ever added.
    QTest::qWait(100);
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
}

// Before anything is loaded, "按钮14" writes nothing. After a load it writes the loaded file's bytes
// unchanged, even though the chosen name ends in .jpg.
void MainWindowTest::saveAsWritesTheLoadedBytes() {
    ProgramFolder folder;
    RunningWindow w;
    QPushButton* saveAs = w.find<QPushButton>("按钮14");
    const QString target = QString::fromStdString(folder.path() + "/copy.jpg");

    w.dialogs.files.push_back(target);
    QTest::mouseClick(saveAs, Qt::LeftButton);
    QVERIFY(!QFile::exists(target)); // nothing taken in yet: nothing written

    const Bytes sheet = makeSheet("0123", {"A"});
    const QString source = writeFileIn(folder, "sheet.bmp", sheet);
    // Queued in order: the open dialog takes the source and then the save dialog takes the target.
    w.dialogs.files.push_back(source);
    QTest::mouseClick(w.find<QPushButton>("按钮1"), Qt::LeftButton);
    w.dialogs.files.push_back(target);
    QTest::mouseClick(saveAs, Qt::LeftButton);

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Byte-equal to the source BMP, so the bytes are copied and not re-encoded.
    QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(sheet.data()),
                                 static_cast<qsizetype>(sheet.size())));
    // The unit keeps its filter, extension and the name last chosen.
    const auto& last = w.dialogs.fileRequests.back();
    QCOMPARE(last.kind, widgets::CommonDialog::Kind::Save);
    // Proposes the path last loaded.
    QCOMPARE(last.proposedName, source);
    QCOMPARE(last.defaultExtension, QStringLiteral("jpg"));
    // The filter is written as label|patterns pairs with "|" between them.
    QCOMPARE(last.filter, QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;"
                                         "*.gif;*.png|所有文件(*.*)|*.*"));
    // Converted to Qt's "label (patterns)" form: the ";" in the pattern part become spaces, while
    // the label keeps its text as written.
    QCOMPARE(widgets::qtNameFilters(last.filter).value(0),
             QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png) (*.bmp *.jpg *.jpeg *.gif *.png)"));
}

// Each preset radio sets threshold and precision together and writes both to the ini; here dark is
// 170/2, light 230/5 and best 200/3.
void MainWindowTest::presetsAndSettingsHandlersWriteSysIni() {
    ProgramFolder folder;
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    struct Preset {
        QRadioButton* radio;
        int threshold;
        int precision;
    };
    for (const Preset& p : {Preset{c.darkPreset, 170, 2}, Preset{c.lightPreset, 230, 5},
                            Preset{c.bestPreset, 200, 3}}) {
        QTest::mouseClick(p.radio, Qt::LeftButton);
        QCOMPARE(w.g().threshold, p.threshold);
        QCOMPARE(w.g().fillPrecision, p.precision);
        QCOMPARE(c.fillPrecision->value(), p.precision);
        QCOMPARE(folder.setting("阀值"), std::to_string(p.threshold));
        QCOMPARE(folder.setting("涂块精度"), std::to_string(p.precision));
    }
    // A click event that finds the radio not selected changes nothing.
    folder.writeSetting("阀值", "1");
    // Called directly while "best" is checked: the handler sees the dark radio unselected and
    // leaves both the threshold (200) and the ini alone.
    w.edition.applyDarkMarkPreset(w.ctx());
    QCOMPARE(w.g().threshold, 200);
    QCOMPARE(folder.setting("阀值"), std::string("1"));

    // Moving the slider writes the precision but leaves the threshold as it was.
    c.fillPrecision->setValue(40);
    QCOMPARE(w.g().fillPrecision, 40);
    QCOMPARE(folder.setting("涂块精度"), std::string("40"));
    QCOMPARE(w.g().threshold, 200);

    QTest::mouseClick(c.correction, Qt::LeftButton);
    QCOMPARE(w.g().correctionEnabled, 0);
    QCOMPARE(folder.setting("是否修正"), std::string("0"));

    // Each toggle writes the box's new state, 1 then 0.
    QTest::mouseClick(w.find<QCheckBox>("选择框1"), Qt::LeftButton);
    QCOMPARE(folder.setting("自动批阅"), std::string("1"));
    QTest::mouseClick(w.find<QCheckBox>("选择框1"), Qt::LeftButton);
    QCOMPARE(folder.setting("自动批阅"), std::string("0"));
}

// Layout radios resize the key to min(count, layout maximum) questions and write the mode, but not
// the count. Starting from 60 questions in the seventy-five layout gives 61 columns.
void MainWindowTest::layoutHandlersResizeTheKey() {
    ProgramFolder folder;
    folder.writeSetting("模式选择", "3");
    folder.writeSetting("题数", "60");
    folder.seedKey(keyOf(60));
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    QCOMPARE(c.keyGrid->gridColumnCount(), 61);

    // The forty layout cuts 60 to 40, while "题数" in the ini stays "60".
    QTest::mouseClick(c.fortyMode, Qt::LeftButton);
    QCOMPARE(c.keyGrid->gridColumnCount(), 41);
    QCOMPARE(w.g().questionCount, 40);
    QCOMPARE(c.keyGroup->title(), QStringLiteral("设置答案（共40题）"));
    QCOMPARE(folder.setting("模式选择"), std::string("2"));
    QCOMPARE(folder.setting("题数"), std::string("60"));

    // Back to seventy-five with a count of 40: min(40, 75) = 40, so the grid stays at 41 columns.
    QTest::mouseClick(c.seventyFiveMode, Qt::LeftButton);
    QCOMPARE(c.keyGrid->gridColumnCount(), 41);
    QCOMPARE(w.g().questionCount, 40);
    QCOMPARE(folder.setting("模式选择"), std::string("3"));

    // Clicking the radio that is already checked still runs the handler; with count 90, min(90,
    // 75) = 75 questions gives 76 columns.
    w.g().questionCount = 90;
    QTest::mouseClick(c.seventyFiveMode, Qt::LeftButton);
    QCOMPARE(c.keyGrid->gridColumnCount(), 76);
    QCOMPARE(w.g().questionCount, 75);
    QCOMPARE(c.keyGroup->title(), QStringLiteral("设置答案（共75题）"));
}

void MainWindowTest::previewShowsAStoredResult() {
    ProgramFolder folder;
    const Bytes picture = makeSheet("0042", {"A"});
    // Seeded in order, so 1000 gets id 1 and 0042 gets id 2; the list shows them by exam number,
    // 0042 first.
    folder.seedResult("1000", "3", "01. B× ", picture);
    folder.seedResult("0042", "2", "01. A√ ", {});
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    QCOMPARE(c.resultsList->topLevelItem(0)->text(0), QStringLiteral("0042"));
    QCOMPARE(c.resultsList->topLevelItem(1)->text(0), QStringLiteral("1000"));

    // Selecting row 1 shows result id 1 with its picture, but leaves nothing to grade.
    c.resultsList->setCurrentItem(c.resultsList->topLevelItem(1));
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("01. B× "));
    QCOMPARE(w.g().selectedRecordId, 1);
    QCOMPARE(w.g().sheetBitmap.width(), 542);
    QVERIFY(w.g().currentSheetImage.empty());
    const Bytes shown = w.g().sheetBitmap.save();

    // A stored result is no sheet to grade, and "复位" has nothing to redraw.
    QTest::mouseClick(c.gradeButton, Qt::LeftButton);
    QVERIFY(!c.gradingTimer->isActive());
    // Marks one pixel; it reads back as 0xFFFF0000 below, which shows reset did not redraw over
    // it.
    c.sheetCanvas->canvas().setPixel(0, 0, 0x0000FF);
    QTest::mouseClick(c.resetButton, Qt::LeftButton);
    QCOMPARE(c.sheetCanvas->canvas().pixelRgb(0, 0), 0xFFFF0000u);

    // A result without a picture leaves the canvas as it was. Chosen with the mouse: the
    // press moves the focus before the selection, and the row clicked is the one shown.
    clickRow(*c.resultsList, 0);
    // Row 0 holds id 2, which has no picture, so only the marking text changes.
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("01. A√ "));
    QCOMPARE(w.g().selectedRecordId, 2);
    QCOMPARE(c.sheetCanvas->canvas().pixelRgb(0, 0), 0xFFFF0000u);
    // The bitmap is taken from the canvas again, now including the marked pixel, so it differs
    // from the earlier copy.
    QVERIFY(w.g().sheetBitmap.save() != shown); // refreshed from the canvas as it is now
}

// Delete acts only on a selected row; after a deletion nothing stays selected, while the preview
// text remains.
void MainWindowTest::deleteSelectedResult() {
    ProgramFolder folder;
    folder.seedResult("0001", "1", "a");
    folder.seedResult("0002", "2", "b");
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    // No row is selected yet, so nothing is deleted.
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(c.resultsList->topLevelItemCount(), 2);

    c.resultsList->setCurrentItem(c.resultsList->topLevelItem(0));
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("a"));
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(c.resultsList->topLevelItem(0)->text(0), QStringLiteral("0002"));
    // Deleting does not clear the preview.
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("a")); // the preview stays
    // No row is selected after a deletion: a second press deletes nothing more.
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    const auto stored = folder.storedResults();
    QCOMPARE(stored.size(), std::size_t{1});
    QCOMPARE(stored[0].examNumber, std::string("0002"));
    QVERIFY(w.dialogs.messages.empty());
}

void MainWindowTest::deleteThatFailsKeepsTheRow() {
    ProgramFolder folder;
    folder.seedResult("0001", "1", "a");
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    c.resultsList->setCurrentItem(c.resultsList->topLevelItem(0));
    // Closed after selecting, so the delete fails in the database; the message appears and both
    // the row and the stored result stay.
    w.ctx().connection->close();

    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kResultNotDeleted});
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(folder.storedResults().size(), std::size_t{1});
}

// Delete-all asks first: "no" keeps everything, while "yes" removes all results but keeps the
// stored key.
void MainWindowTest::deleteAllAsksFirst() {
    ProgramFolder folder;
    folder.seedKey({{"A", "2"}});
    folder.seedResult("0001", "2", "a");
    folder.seedResult("0002", "2", "b");
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;

    // Consumed by the first confirmation.
    w.dialogs.answers.push_back(false);
    QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
    QCOMPARE(w.dialogs.questions, QStringList{msg::kConfirmDeleteAll});
    QCOMPARE(c.resultsList->topLevelItemCount(), 2);
    QCOMPARE(folder.storedResults().size(), std::size_t{2});

    w.dialogs.answers.push_back(true);
    QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
    QCOMPARE(w.dialogs.questions.size(), 2);
    QCOMPARE(c.resultsList->topLevelItemCount(), 0);
    QVERIFY(folder.storedResults().empty());
    QCOMPARE(folder.storedKey().size(), std::size_t{1});
    QVERIFY(w.dialogs.messages.empty());
}

// The question as the user meets it: the program's own box, its buttons and its keys.
void MainWindowTest::deleteAllQuestionBox() {
    // Uses the real message box, with both keys and the "是" button.
    ProgramFolder folder;
    folder.seedResult("0001", "2", "a");
    RunningWindow w;
    // Makes the fixture show the actual QMessageBox, so whenShown can find it.
    w.dialogs.realQuestionBox = true;
    const ui::MainWindowControls& c = w.ctx().controls;

    struct Seen {
        QString title, text, defaultButton;
        QStringList buttons;
    };
    // Answers the box once it is on screen and active, after noting what it shows.
    auto answerWith = [](Seen& seen, std::function<void(QMessageBox&)> answer) {
        // The callback fires once the box is shown.
        test::whenShown<QMessageBox>([&seen, answer](QMessageBox* box) {
            // On a null box nothing is noted, so the title and button checks below fail.
            if (box == nullptr) {
                return;
            }
            seen.title = box->windowTitle();
            seen.text = box->text();
            for (QAbstractButton* button : box->buttons()) {
                seen.buttons << button->text();
            }
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Called last, because answering closes the box.
            answer(*box);
        });
    };

    // Escape and Return both decline: Return presses the default button, which is "否".
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        Seen seen;
        answerWith(seen, [key](QMessageBox& box) { QTest::keyClick(&box, key); });
        QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
        QCOMPARE(seen.title, QStringLiteral("信息："));
        QCOMPARE(seen.text, msg::kConfirmDeleteAll);
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(QStringLiteral("是")));
        QVERIFY(seen.buttons.contains(QStringLiteral("否")));
        QCOMPARE(seen.defaultButton, QStringLiteral("否"));
        QCOMPARE(c.resultsList->topLevelItemCount(), 1);
        QCOMPARE(folder.storedResults().size(), std::size_t{1});
    }

    // Only clicking "是" deletes.
    Seen seen;
    answerWith(seen, [](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QStringLiteral("是")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
    QCOMPARE(c.resultsList->topLevelItemCount(), 0);
    QVERIFY(folder.storedResults().empty());
}

// Delete-all empties the results but keeps the saved key, not the unsaved grid edit, and the grid
// still shows that edit. Ids restart at 1 afterwards.
void MainWindowTest::deleteAllKeepsTheKeyAndRestartsIds() {
    ProgramFolder folder;
    const std::vector<results::AnswerKeyEntry> key = {{"A", "2"}, {"BD", "3"}, {"C", "1"}};
    folder.writeSetting("题数", "3");
    folder.seedKey(key);
    for (const char* exam : {"0123", "1000", "0042"}) {
        folder.seedResult(exam, "1", "m", makeSheet(exam, {"A"}));
    }
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    // Edits the first answer without saving it.
    c.keyGrid->setCell(1, 1, QStringLiteral("D")); // changed, not saved

    // Answers the confirmation with yes.
    w.dialogs.answers.push_back(true);
    QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(c.resultsList->topLevelItemCount(), 0);
    QVERIFY(folder.storedResults().empty());
    const auto kept = folder.storedKey();
    QCOMPARE(kept.size(), key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        QCOMPARE(kept[i].answer, key[i].answer);
        QCOMPARE(kept[i].score, key[i].score);
    }
    QCOMPARE(cell(w, 1, 1), QStringLiteral("D"));

    // The connection is open again: the next graded sheet is stored with id 1.
    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0007", {"A"})));
    // The next sheet is stored under id 1 again.
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(c.resultsList->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);
    // The list is known to show the new file: nothing is loaded again (the unsaved key stays),
    // the row is deleted as usual and nothing said.
    QCOMPARE(cell(w, 1, 1), QStringLiteral("D"));
    // Selects the new row and deletes it; this goes through with no message.
    clickRow(*c.resultsList, 0);
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QVERIFY(folder.storedResults().empty());
    QVERIFY(w.dialogs.messages.empty());
}

void MainWindowTest::deleteAllThatFailsKeepsEverything_data() {
    QTest::addColumn<qulonglong>("sizeLimit");
    // With a limit of 0 no new database file can be written at all. The second row allows exactly
    // the blank database's size, so the blank file fits but adding the key's table to it fails.
    QTest::newRow("blank file cannot be written") << qulonglong{0};
    // The blank file fits, the key's table added to it does not.
    QTest::newRow("key cannot be written into it")
        << qulonglong{db::makeBlankResultsDatabase(db::databasePassword()).size()};
}

// Under either limit, delete-all must fail as a whole: one error message, the old rows and file
// unchanged, and no leftover temporary file.
void MainWindowTest::deleteAllThatFailsKeepsEverything() {
    QFETCH(qulonglong, sizeLimit);
    ProgramFolder folder;
    const std::vector<results::AnswerKeyEntry> key = {{"A", "2"}, {"BD", "3"}};
    folder.writeSetting("题数", "2");
    folder.seedKey(key);
    for (const char* exam : {"0123", "0042"}) {
        folder.seedResult(exam, "1", "m", makeSheet(exam, {"A"}));
    }
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    QCOMPARE(c.resultsList->topLevelItemCount(), 2);
    // A byte copy of the file, to prove later that it was not touched.
    const Bytes before = files::readFile(folder.databasePath());
    {
        // Scoped so the cap is lifted before the checks and before the later grading writes.
        const FileSizeLimit limit(static_cast<rlim_t>(sizeLimit));
        QVERIFY(limit.isSet());
        w.dialogs.answers.push_back(true);
        QTest::mouseClick(c.deleteAllButton, Qt::LeftButton);
    }

    // One error message for the whole operation.
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kResultsNotDeleted});
    QCOMPARE(w.dialogs.messages[0].icon, widgets::DialogService::Icon::Error);
    QCOMPARE(c.resultsList->topLevelItemCount(), 2);
    // The list still shows both rows in their original order.
    QCOMPARE(c.resultsList->topLevelItem(0)->text(0), QStringLiteral("0042"));
    QCOMPARE(c.resultsList->topLevelItem(1)->text(0), QStringLiteral("0123"));
    QCOMPARE(files::readFile(folder.databasePath()), before);
    // Nothing half-built is left beside dtk.mdb.
    QCOMPARE(QDir(QString::fromStdString(folder.path()))
                 .entryList({QStringLiteral("dtk.mdb?*")}, QDir::AllEntries | QDir::Hidden),
             QStringList{});
    // Results and key are read back from the unchanged file.
    QCOMPARE(folder.storedResults().size(), std::size_t{2});
    const auto kept = folder.storedKey();
    QCOMPARE(kept.size(), key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        QCOMPARE(kept[i].answer, key[i].answer);
        QCOMPARE(kept[i].score, key[i].score);
    }

    // The connection is open again on the old file: the next sheet is stored after the others.
    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0007", {"A"})));
    // The old file is still in use, so this sheet gets id 3, after ids 1 and 2.
    QCOMPARE(c.gradingState->text(), msg::kGradingSucceeded);
    QCOMPARE(c.resultsList->topLevelItemCount(), 3);
    QCOMPARE(c.resultsList->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 3);
    QCOMPARE(folder.storedResults().size(), std::size_t{3});
}

void MainWindowTest::listedRowIsNotActedOnOnceAnotherProgramReplacedTheDatabase_data() {
    QTest::addColumn<QString>("action");
    // Deleting the selected row, selecting another row, and confirming the record editor.
    QTest::newRow("删除") << "删除";
    QTest::newRow("preview of another row") << "preview";
    QTest::newRow("record editor's 确定") << "edit";
}

// Another program renames a new dtk.mdb over the one this window listed (its delete-all or
// import). A row of the old list names by its id a result of the new file, another student's:
// nothing is done with it; the list and the key come from the new file and the user is told.
void MainWindowTest::listedRowIsNotActedOnOnceAnotherProgramReplacedTheDatabase() {
    // The row selected from the old list names by its id a result of the new file. Delete, preview
    // and edit must all leave that result alone, reload list and key from the new file, and say so
    // once.
    QFETCH(QString, action);
    ProgramFolder folder;
    folder.writeSetting("题数", "2");
    folder.seedKey({{"A", "2"}, {"B", "2"}});
    for (const char* exam : {"0001", "0002", "0003"}) {
        folder.seedResult(exam, "2", std::string("marking ") + exam);
    }
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    // Selects 0001 from the old list before the file is replaced.
    clickRow(*c.resultsList, 0);
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("marking 0001"));

    if (action == "删除") {
        // Replaced before the click, so the delete meets the new file.
        folder.replaceDatabase({"0100", "0101"});
        QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    } else if (action == "preview") {
        folder.replaceDatabase({"0100", "0101"});
        // The marking stays that of 0001; the replaced file's row is not previewed.
        clickRow(*c.resultsList, 1);
        QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("marking 0001"));
    } else {
        bool edited = false;
        // Called with the editor open from the double-click below; the file is replaced while the
        // editor is open, then 9999 is entered and "按钮2" is pressed.
        test::whenShown<RecordEditorWindow>([&](RecordEditorWindow* editor) {
            QVERIFY(editor != nullptr);
            // Replaced while the editor is open on row 1.
            folder.replaceDatabase({"0100", "0101"});
            editor->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText("9999");
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("按钮2")),
                              Qt::LeftButton);
            edited = true;
        });
        const QRect row = c.resultsList->visualItemRect(c.resultsList->topLevelItem(0));
        // Double-clicking the row opens the record editor.
        QTest::mouseDClick(c.resultsList->viewport(), Qt::LeftButton, {},
                           QPoint(row.left() + 10, row.center().y()));
        QVERIFY(edited);
        // The editor is closed afterwards.
        QCOMPARE(test::visibleTopLevel<RecordEditorWindow>(), nullptr);
    }

    // The new file is as replaceDatabase wrote it: 0100 keeps its marking "m", so nothing was
    // deleted or edited.
    const auto stored = folder.storedResults();
    QCOMPARE(stored.size(), std::size_t{2});
    QCOMPARE(stored[0].examNumber, std::string("0100"));
    QCOMPARE(stored[0].marking, std::string("m"));
    QCOMPARE(stored[1].examNumber, std::string("0101"));
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kResultsDatabaseReplaced});
    // An information message with no icon.
    QCOMPARE(w.dialogs.messages[0].icon, widgets::DialogService::Icon::None);
    QCOMPARE(c.resultsList->topLevelItemCount(), 2);
    QCOMPARE(c.resultsList->topLevelItem(0)->text(0), QStringLiteral("0100"));
    QCOMPARE(c.resultsList->topLevelItem(1)->text(0), QStringLiteral("0101"));
    QVERIFY(c.resultsList->selectedItems().isEmpty());
    // The new file holds no key, so the grid's first answer is empty.
    QCOMPARE(cell(w, 1, 1), QString()); // the new file holds no key

    // Chosen again from the new list, a row is acted on as usual and nothing more is said.
    clickRow(*c.resultsList, 1);
    // 0101 from the new list is shown and then deleted normally; the message count stays at one.
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("m"));
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(folder.storedResults().size(), std::size_t{1});
    QCOMPARE(folder.storedResults()[0].examNumber, std::string("0100"));
    QCOMPARE(c.resultsList->topLevelItemCount(), 1);
    QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
}

// A sheet graded after another program replaced dtk.mdb is stored in the new file; the list
// then shows that file's results with the new one, not the old list with it appended.
void MainWindowTest::sheetGradedIntoAReplacedDatabaseListsThatDatabase() {
    // Replaced right after start, so the window's list is stale when the sheet is graded.
    ProgramFolder folder;
    folder.writeSetting("题数", "1");
    folder.writeSetting("是否修正", "0");
    folder.seedKey({{"A", "2"}});
    for (const char* exam : {"0001", "0002", "0003"}) {
        folder.seedResult(exam, "2", "m");
    }
    RunningWindow w;
    const ui::MainWindowControls& c = w.ctx().controls;
    folder.replaceDatabase({"0100", "0101"});

    loadAndGrade(w, writeFileIn(folder, "sheet.bmp", makeSheet("0050", {"A"})));
    QCOMPARE(c.gradingState->text(), msg::kGradingSucceeded);
    QVERIFY(w.dialogs.messages.empty());
    const auto stored = folder.storedResults();
    // Stored in the new file next to its two results.
    QCOMPARE(stored.size(), std::size_t{3});
    QStringList listed;
    for (int i = 0; i < c.resultsList->topLevelItemCount(); ++i) {
        listed << c.resultsList->topLevelItem(i)->text(0);
    }
    QCOMPARE(listed, (QStringList{"0050", "0100", "0101"}));
    // The new result gets id 3, after the new file's two; the reloaded list is ordered by exam
    // number, so 0050 comes first.
    QCOMPARE(c.resultsList->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 3);
    QCOMPARE(stored[0].examNumber, std::string("0050"));
    QCOMPARE(stored[0].id, 3);

    // The list is current again: the next sheet is appended, and its row deleted as usual.
    loadAndGrade(w, writeFileIn(folder, "sheet2.bmp", makeSheet("0020", {"A"})));
    // The list is current again, so the next result is appended at the end rather than sorted in.
    QCOMPARE(c.resultsList->topLevelItemCount(), 4);
    QCOMPARE(c.resultsList->topLevelItem(3)->text(0), QStringLiteral("0020"));
    clickRow(*c.resultsList, 3);
    QTest::mouseClick(c.deleteButton, Qt::LeftButton);
    QCOMPARE(folder.storedResults().size(), std::size_t{3});
    QVERIFY(w.dialogs.messages.empty());
}

// Expands to main(): creates the application and runs every slot in order. The .moc include that
// follows is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
