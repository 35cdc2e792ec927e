/*
 * Drives the picture edition's main window the way a user would and checks what each action leaves
 * behind. Each test first creates a ProgramFolder and writes its settings, key and results, and
 * only then builds the PictureWindow fixture, because start-up reads that folder. It then clicks,
 * drops or picks items through QTest and checks the globals (g()), the controls, the rows stored
 * in the folder and the records kept by the fake dialogs. Each dialog answer has to be queued
 * before the click that opens the dialog; when the queue is empty, the fake answers as if the user
 * cancelled. The helpers in the anonymous namespace build sheet pictures, simulate drag and drop
 * and the context menu, and find the balloon tip.
 */
#include "PictureWindow.h"

#include "SheetEncoders.h"
#include "SheetGenerator.h"
#include "picture/PictureFileName.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/DatabasePassword.h"
#include "platform/files/Files.h"
#include "platform/widgets/BalloonTip.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/DrawingPanel.h"
#include "platform/widgets/GridControl.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/image/Binarise.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

using namespace dtk;
using namespace dtk::testing;
namespace msg = dtk::ui::messages;

namespace {

// These are the two captions of the automatic-marking button. Tests use QTRY_COMPARE to wait for
// the caption to return to kStart, which is how they tell that a marking run has ended.
const QString kStart = QStringLiteral("自动阅卷");
const QString kStop = QStringLiteral("停止阅卷");

// Drops local files on a widget as the window system delivers them: enter, then drop.
void dropFiles(QWidget& target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        // fromLocalFile gives file URLs, the same form a file manager puts on a drag. The
        // receiving widget reads its paths back from these URLs.
        urls << QUrl::fromLocalFile(path);
    }
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers straight to the target and returns after it is handled. No parent widget
    // gets a chance to take the event, unlike a real drag.
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

// Clicks a row with the mouse on the viewport rather than setting the current item. This way the
// list's own click and selection handlers run exactly as they would for a user.
void clickItem(QTreeWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    // Near the row's left end: the results list's last column is 4000 pixels wide.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 10, rect.center().y()));
}

// Right-clicks an item and chooses "删除" in the menu that pops up.
void deleteItem(PictureWindow& w, int row) {
    QTreeWidget& list = *w.pc.pictureList;
    const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
    // The right-button press makes the pressed row the current item, as a real right-click would.
    // The delete action then works on that row.
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, at);
    // The zero-delay call is queued before the signal is emitted, so it runs on the first
    // event-loop pass after the emit. That pass happens while the menu is showing. The call
    // triggers the delete action and closes the menu so control comes back to the test. Because
    // the menu is the context object, the call is dropped if the menu no longer exists.
    QTimer::singleShot(0, w.pc.pictureMenu, [&w] {
        w.pc.deletePicture->trigger();
        w.pc.pictureMenu->close();
    });
    // A synthetic mouse press does not raise a context-menu event, so the signal the list's menu
    // handler listens to is emitted by hand at the same point.
    emit list.customContextMenuRequested(at);
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, at);
}

// The sheet a picture file gives once binarised and shown with the threshold in force.
Bytes binarisedFile(const QString& path, int threshold) {
    // Builds the reference value to compare against currentSheetImage. The file is read from disk
    // again on each call, so the result depends only on the file and the threshold passed in.
    return image::binariseSheetImage(files::readFile(path.toStdString()), threshold);
}

// A 40-question sheet with a five-question answer row; the exam number tells sheets apart.
QString sheetFile(const ProgramFolder& folder, const std::string& name, const std::string& exam,
                  bool topLine = true, bool leftLine = true) {
    // Returns the full path that writeFileIn wrote. Passing false for topLine or leftLine leaves
    // that frame line off the drawing, which gives sheets that fail recognition. Against the key
    // from prepareGrading (A B C D B, each worth 2), the answers A B C D A get four right, so the
    // score is 8.
    return writeFileIn(folder, name, makeSheet(exam, {"A", "B", "C", "D", "A"}, topLine, leftLine));
}

// A program folder set up to grade five-question 40-layout sheets.
void prepareGrading(const ProgramFolder& folder) {
    // In startupDefaults, "2" for this setting selects the forty layout.
    folder.writeSetting("模式选择", "2");
    folder.writeSetting("题数", "5");
    // Five key entries, each worth 2 points. That makes 10 in all, and the last answer, B, is the
    // one the generated sheets get wrong.
    folder.seedKey({{"A", "2"}, {"B", "2"}, {"C", "2"}, {"D", "2"}, {"B", "2"}});
}

// Exam numbers in the order folder.storedResults() returns them. Repeated rows are kept, so
// grading the same sheet twice shows up here twice.
QStringList storedExams(const ProgramFolder& folder) {
    QStringList exams;
    for (const results::ResultRow& row : folder.storedResults()) {
        exams << QString::fromStdString(row.examNumber);
    }
    return exams;
}

// Raw file bytes. Tests compare these before and after an action to prove that sys.ini or the
// database file was left untouched.
Bytes fileBytes(const std::string& path) {
    return files::readFile(path);
}

// The results-list tip as the user sees it: a visible tip window showing its text.
const QLabel* shownBalloon() {
    // The tip is its own top-level window, so every top-level widget is scanned. The tip is found
    // only if it is shown as a visible QLabel of ToolTip type carrying exactly this text, and the
    // first match is returned.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const auto* label = qobject_cast<const QLabel*>(window);
        if (label != nullptr && label->isVisible() && label->windowType() == Qt::ToolTip &&
            label->text() == QStringLiteral("双击可手动修改阅题结果！")) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

// QTEST_MAIN runs each private slot as one test case, in the order declared. A slot ending in
// _data supplies the rows for the slot of the same name, which reads them with QFETCH or QTEST.
class PictureWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startupDefaults_data();
    void startupDefaults();
    void formOfThisEdition();

    void pictureNameEndings_data();
    void pictureNameEndings();
    void loadingPictures();
    void droppingPictures();
    void dropsAreTakenOnThePictureListOnly();
    void deletingEntries();
    void unreadablePictureIsReportedAndNotGradable();
    void pictureListShowsNoSidewaysScrollBar();

    void automaticMarkingGradesTheWholeList();
    void missingSideLineEndsAutomaticMarking();
    void missingTopLineHaltsAndLaterGradingGoesOn();
    void stoppingAndEmptyList();
    void unreadablePictureHaltsAutomaticMarking();
    void seventyFiveSheetExamNumberOfThisEdition();

    void exportThenImportBringsResultsAndKeyBack();
    void badDocumentIsRefusedAndDatabaseKept_data();
    void badDocumentIsRefusedAndDatabaseKept();
    void failedExportIsReported();
    void deleteAllAsksFirst();

    void presetsWriteSettings_data();
    void presetsWriteSettings();
    void previewAndResetOfStoredResult();
    void resultsTipStaysAfterTheClickThatFocusedTheList();
    void helpOfThisEdition();
};

void PictureWindowTest::startupDefaults_data() {
    // The settings column is a flat list of key/value pairs. The remaining columns are the values
    // the window must show after start-up.
    QTest::addColumn<QStringList>("settings"); // key, value, key, value ...
    QTest::addColumn<int>("keyQuestions");
    QTest::addColumn<bool>("correction");
    QTest::addColumn<int>("fillPrecision");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("forty");
    QTest::addColumn<bool>("seventyFive");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("gridColumns");

    // With no sys.ini, the defaults are: correction off, fill precision 14, threshold 180, the
    // seventy-five layout and 75 questions. The key grid has 76 columns; in every row the grid has
    // one more column than the question count.
    QTest::newRow("first start") << QStringList{} << 0 << false << 14 << 180 << false << true << 75
                                 << 76;
    // A sys.ini of the scanner edition: its "自动批阅" is not this edition's key.
    QTest::newRow("scanner's sys.ini")
        << QStringList{"自动批阅", "1", "是否修正", "1", "涂块精度", "2", "阀值", "200"} << 0
        << true << 2 << 200 << false << true << 75 << 76;
    // Here 60 key entries are seeded, yet 40 questions and 41 grid columns are expected: under the
    // forty layout the count does not go above 40.
    QTest::newRow("forty layout cuts a 60-question key")
        << QStringList{"模式选择", "2", "题数", "60"} << 60 << false << 14 << 180 << true << false
        << 40 << 41;
}

void PictureWindowTest::startupDefaults() {
    QFETCH(QStringList, settings);
    QFETCH(int, keyQuestions);
    ProgramFolder folder;
    // The loop steps through pairs. The condition i + 1 < size skips a trailing key that has no
    // value.
    for (int i = 0; i + 1 < settings.size(); i += 2) {
        folder.writeSetting(settings[i].toStdString(), settings[i + 1].toStdString());
    }
    // A count of 0 means no key is seeded at all. Otherwise that many identical {"A", "1"} entries
    // are written.
    if (keyQuestions > 0) {
        folder.seedKey(std::vector<results::AnswerKeyEntry>(static_cast<std::size_t>(keyQuestions),
                                                            {"A", "1"}));
    }
    // Taken before the window exists, so the final comparison covers everything start-up does.
    const Bytes iniBefore = fileBytes(folder.iniPath());

    PictureWindow w;
    QTEST(w.c().correction->isChecked(), "correction");
    // The "correction" column is checked twice: against the check box, and against the global flag
    // stored as 1 or 0.
    QTEST(w.g().correctionEnabled == 1, "correction");
    QTEST(w.g().fillPrecision, "fillPrecision");
    QTEST(w.c().fillPrecision->value(), "fillPrecision");
    QTEST(w.g().threshold, "threshold");
    QTEST(w.c().fortyMode->isChecked(), "forty");
    QTEST(w.c().seventyFiveMode->isChecked(), "seventyFive");
    QTEST(w.g().questionCount, "questionCount");
    QTEST(w.c().keyGrid->gridColumnCount(), "gridColumns");
    QFETCH(int, questionCount);
    // The question count is fetched once more to build the expected group title. For the first row
    // this gives the title with 75 in it.
    QCOMPARE(w.c().keyGroup->title(), QStringLiteral("设置答案（共%1题）").arg(questionCount));
    QCOMPARE(w.g().autoMarking, 0);
    QVERIFY(w.g().picturePaths.empty());
    QCOMPARE(w.pc.pictureList->topLevelItemCount(), 0);
    // Start-up reads sys.ini and never writes it.
    QCOMPARE(fileBytes(folder.iniPath()), iniBefore);
}

void PictureWindowTest::formOfThisEdition() {
    ProgramFolder folder;
    PictureWindow w;
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Qelvo答题卡阅卷系统V3.0(图片)"));
    // The client area of the 1034 x 713 window, fixed, in a normal top-level window.
    QCOMPARE(w.window->size(), QSize(1028, 688));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
    QCOMPARE(w.window->windowType(), Qt::Window);
    QVERIFY(!w.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w.window->testAttribute(Qt::WA_QuitOnClose));
    // The correction box is 选择框1 here, and the scanner's controls are absent.
    QCOMPARE(w.c().correction->objectName(), QStringLiteral("选择框1"));
    QCOMPARE(w.c().correction->text(), QStringLiteral("批改时是否修正"));
    // These are object names of controls that only the scanner edition has. find searches all
    // descendants, so a null result means no such object exists anywhere in the window.
    for (const char* absent :
         {"选择框3", "选择框2", "界面获取", "获取图象按钮", "来源列表", "数码设备"}) {
        // QVERIFY2 attaches the name to the failure message, so a failure shows which control was
        // found.
        QVERIFY2(w.find<QObject>(absent) == nullptr, absent);
    }
    QCOMPARE(w.pc.exportDocument->text(), QStringLiteral("导出"));
    QCOMPARE(w.pc.importDocument->text(), QStringLiteral("导入"));
    QCOMPARE(w.pc.autoMarking->text(), kStart);
    // Geometries are in pixels relative to each widget's parent and are compared exactly.
    QCOMPARE(w.pc.autoMarking->geometry(), QRect(672, 456, 128, 40));
    QCOMPARE(w.pc.pictureList->geometry(), QRect(577, 36, 70, 401));
    QCOMPARE(w.pc.pictureList->headerItem()->text(0), QStringLiteral("图片编号"));
    QCOMPARE(w.c().sheetCanvas->geometry(), QRect(9, 5, 542, 625));
    // The filter uses the description|pattern form stored on the document dialog, not Qt's own
    // filter syntax.
    QCOMPARE(w.pc.documentDialog->filter, QStringLiteral("答题卡文档(*.dtk)|*.dtk"));
    QCOMPARE(w.pc.documentDialog->defaultExtension, QStringLiteral("dtk"));
}

void PictureWindowTest::pictureNameEndings_data() {
    // These rows fix how names are judged. Case does not matter, and only the end of the name
    // counts. "bmp" one byte before the end, "gif" two bytes before the end, and "abmp" with no
    // dot are all accepted. "jpeg" followed by one more byte is rejected, and so are "tiff", a
    // ".bak" ending and the two-byte "mp".
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("gif") << "x.gif" << true;
    QTest::newRow("jpeg") << "x.jpeg" << true;
    QTest::newRow("upper case") << "/p/a.JPG" << true;
    QTest::newRow("mixed case") << "c.Png" << true;
    QTest::newRow("bmp one byte early") << "x.bmpz" << true;
    QTest::newRow("no dot") << "abmp" << true;
    QTest::newRow("gif two bytes early") << "x.gifzz" << true;
    QTest::newRow("jpeg not last") << "x.jpegz" << false;
    QTest::newRow("tiff") << "x.tiff" << false;
    QTest::newRow("backup") << "x.bmp.bak" << false;
    QTest::newRow("two bytes") << "mp" << false;
    QTest::newRow("chinese name") << "/图片/答题卡.png" << true;
    QTest::newRow("picture folder, text file") << "/a.png/notes.txt" << false;
}

void PictureWindowTest::pictureNameEndings() {
    QFETCH(QString, name);
    // toStdString converts to UTF-8, so the Chinese row checks the rule on multi-byte names.
    QTEST(picture::isPictureFileName(name.toStdString()), "accepted");
}

void PictureWindowTest::loadingPictures() {
    ProgramFolder folder;
    const QStringList paths{sheetFile(folder, "a.bmp", "0001"), sheetFile(folder, "b.bmp", "0002"),
                            sheetFile(folder, "c.bmp", "0003")};
    PictureWindow w;
    // One queued list answers the next press of the load button. Pressing it again once the queue
    // is empty counts as a cancel.
    w.files.answers.push_back(paths);
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);

    QCOMPARE(w.files.requests.size(), std::size_t{1});
    QCOMPARE(w.files.requests[0].title, QStringLiteral("打开一个图片文件"));
    QCOMPARE(w.files.requests[0].filter,
             QStringLiteral("图片文件(*.bmp;*.jpg,*.gif,*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png"));
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1", "2", "3"}));
    QCOMPARE(w.g().picturePaths.size(), std::size_t{3});
    // After a load, the first entry is current. Its sheet is binarised with the default threshold
    // of 180.
    QCOMPARE(w.pc.pictureList->currentItem(), w.pc.pictureList->topLevelItem(0));
    QCOMPARE(w.g().pictureIndex, 0);
    QCOMPARE(w.g().currentSheetImage, binarisedFile(paths[0], 180));

    // Cancelling a later load keeps the list; clicking an item reads it anew with the
    // threshold in force then.
    w.g().pictureIndex = 2;
    // The answer queue is now empty, so this press is a cancel, and the list and the shown sheet
    // stay as they were.
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1", "2", "3"}));
    QCOMPARE(w.g().currentSheetImage, binarisedFile(paths[0], 180));
    // The threshold is changed in the globals directly. The next item click must read the file
    // again and binarise it with 120.
    w.g().threshold = 120;
    clickItem(*w.pc.pictureList, 1);
    // sourceImage holds the picture file's raw bytes, unchanged.
    QCOMPARE(w.g().sourceImage, fileBytes(paths[1].toStdString()));
    QCOMPARE(w.g().currentSheetImage, binarisedFile(paths[1], 120));
    QCOMPARE(w.g().pictureIndex, 2); // choosing an entry does not move automatic marking
    // 542 is the canvas width taken from its geometry, so the sheet bitmap is made at canvas size.
    QVERIFY(w.g().sheetBitmap.width() == 542);

    // A new load numbers from 1 again and replaces the list.
    w.files.answers.push_back({paths[2]});
    // A one-path answer replaces all three entries, and the numbering and pictureIndex start again
    // from the first entry.
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1"}));
    QCOMPARE(w.g().picturePaths, (std::vector<std::string>{paths[2].toStdString()}));
    QCOMPARE(w.g().pictureIndex, 0);
}

void PictureWindowTest::droppingPictures() {
    ProgramFolder folder;
    // These names use the upper-case and mixed-case endings that pictureNameEndings accepts.
    const QString a = sheetFile(folder, "a.JPG", "0001");
    const QString b = sheetFile(folder, "b.jpeg", "0002");
    const QString c = sheetFile(folder, "c.Png", "0003");
    PictureWindow w;
    // Drops are sent to the viewport, the only widget that accepts them (see the next test).
    QWidget& target = *w.pc.pictureList->viewport();

    dropFiles(target, {a, b, c});
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1", "2", "3"}));
    QCOMPARE(w.g().currentSheetImage, binarisedFile(a, 180));
    QCOMPARE(w.pc.pictureList->currentItem(), w.pc.pictureList->topLevelItem(0));

    // A name that is no picture ends the drop: the names before it replace the list, the
    // shown sheet and gPictureIndex stay, nothing is selected.
    w.g().pictureIndex = 1;
    const QString scan = sheetFile(folder, "scan.bmp", "0004");
    const QString notes = writeFileIn(folder, "notes.txt", {'x'});
    const QString d = sheetFile(folder, "d.gif", "0005");
    // notes.txt is the second name, so the drop stops there. scan.bmp is taken, and d.gif is never
    // looked at.
    dropFiles(target, {scan, notes, d});
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1"}));
    QCOMPARE(w.g().picturePaths, (std::vector<std::string>{scan.toStdString()}));
    // The canvas still holds a.JPG's sheet even though that path has left the list.
    QCOMPARE(w.g().currentSheetImage, binarisedFile(a, 180));
    QCOMPARE(w.g().pictureIndex, 1);
    QCOMPARE(w.pc.pictureList->selectedItems().size(), 0);

    // Only a name that is no picture: nothing changes.
    dropFiles(target, {notes});
    // The list already holds scan.bmp, and a drop made only of a non-picture leaves it untouched.
    QCOMPARE(w.g().picturePaths, (std::vector<std::string>{scan.toStdString()}));
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1"}));
}

void PictureWindowTest::dropsAreTakenOnThePictureListOnly() {
    ProgramFolder folder;
    const QString a = sheetFile(folder, "a.png", "0001");
    PictureWindow w;
    // Qt hands a drop to the widget under the pointer that accepts drops, else to its
    // nearest parent that does: only the picture list takes them.
    QVERIFY(w.pc.pictureList->viewport()->acceptDrops());
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* other :
         {static_cast<QWidget*>(w.window.get()), static_cast<QWidget*>(w.c().sheetCanvas),
          w.c().resultsList->viewport(), static_cast<QWidget*>(w.c().resultsList)}) {
        QVERIFY2(!other->acceptDrops(), qPrintable(other->objectName()));
        // dropFiles bypasses Qt's routing to parent widgets. Each widget that refuses drops is
        // therefore fed the drop itself and still has to ignore it.
        dropFiles(*other, {a});
    }
    QCOMPARE(w.pc.pictureList->topLevelItemCount(), 0);

    // A drag that carries no files is refused on the list too.
    QMimeData text;
    // Text only, with no URLs, which is what dragging a selection of text would carry.
    text.setText(QStringLiteral("a.png"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.pc.pictureList->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent even though the enter was refused. This checks that the drop handler itself
    // ignores drags with no files.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.pc.pictureList->viewport(), &drop);
    QCOMPARE(w.pc.pictureList->topLevelItemCount(), 0);
}

void PictureWindowTest::deletingEntries() {
    ProgramFolder folder;
    prepareGrading(folder);
    const QStringList paths{sheetFile(folder, "a.bmp", "0001"), sheetFile(folder, "b.bmp", "0002"),
                            sheetFile(folder, "c.bmp", "0003")};
    PictureWindow w;
    w.files.answers.push_back(paths);
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);

    // The middle one: the others keep their numbers, the third moves up and is shown.
    deleteItem(w, 1);
    // Entries keep the numbers they were given at load time. Deleting entry 2 leaves "1" and "3",
    // not "1" and "2".
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1", "3"}));
    QCOMPARE(w.g().picturePaths,
             (std::vector<std::string>{paths[0].toStdString(), paths[2].toStdString()}));
    // The entry that moves into the deleted row becomes current, and its sheet is read and shown.
    QCOMPARE(w.g().currentSheetImage, binarisedFile(paths[2], 180));
    QCOMPARE(w.pc.pictureList->currentItem(), w.pc.pictureList->topLevelItem(1));

    // The last one: the canvas is cleared and "阅卷" has nothing to grade; SheetBitmap keeps
    // its picture.
    deleteItem(w, 1);
    QCOMPARE(itemTexts(*w.pc.pictureList), (QStringList{"1"}));
    QVERIFY(w.g().currentSheetImage.empty());
    // White here, with alpha included, means the frame line drawn at this spot is no longer on the
    // canvas.
    QCOMPARE(w.c().sheetCanvas->canvas().pixelRgb(30, 31), 0xFFFFFFFFu); // top frame line gone
    QVERIFY(!w.g().sheetBitmap.isEmpty());
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    // With no current sheet image, the grade button does not start the grading timer.
    QVERIFY(!w.c().gradingTimer->isActive());

    deleteItem(w, 0);
    QCOMPARE(w.pc.pictureList->topLevelItemCount(), 0);
    QVERIFY(w.g().picturePaths.empty());
    QVERIFY(w.g().currentSheetImage.empty());
}

void PictureWindowTest::unreadablePictureIsReportedAndNotGradable() {
    ProgramFolder folder;
    prepareGrading(folder);
    const QString good = sheetFile(folder, "good.bmp", "0001");
    // The three bytes "not" pass the name check as a .png but do not decode as a picture. gone.jpg
    // is never written at all.
    const QString broken = writeFileIn(folder, "broken.png", {'n', 'o', 't'});
    const QString gone = QString::fromStdString(folder.path() + "/gone.jpg");
    PictureWindow w;
    w.files.answers.push_back({good, broken, gone});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    // Grading runs through gradingTimer, so the test waits for the state label rather than
    // checking it right after the click.
    QTRY_COMPARE(w.c().gradingState->text(), msg::kGradingSucceeded);
    // Loading reads only the first picture, so the unreadable entries are not reported until they
    // are chosen.
    QVERIFY(w.dialogs.messages.empty());

    for (int row : {1, 2}) {
        clickItem(*w.pc.pictureList, row);
        // The good sheet is still on the canvas, but it must not be stored again for this one.
        QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
        // The pause gives a stray timer tick time to run. The results list and the database must
        // still hold only the first sheet.
        QTest::qWait(100);
        QCOMPARE(w.c().resultsList->topLevelItemCount(), 1);
        QCOMPARE(storedExams(folder), QStringList{"0001"});
        // The state label goes back to its neutral text in black, so the earlier success is no
        // longer shown for the unreadable entry.
        QCOMPARE(w.c().gradingState->text(), msg::kGradingState);
        QCOMPARE(widgets::textColour(*w.c().gradingState), ui::kBlack);
        QVERIFY(w.g().currentSheetImage.empty());
        // The message names the path of the entry that was chosen: broken.png for the second row,
        // gone.jpg for the third.
        QCOMPARE(w.dialogs.messageTexts().last(),
                 msg::kPictureUnreadable.arg(row == 1 ? broken : gone));
    }
    QCOMPARE(w.dialogs.messages.size(), std::size_t{2});

    // A grading already asked for does not tick once an unreadable picture is chosen.
    clickItem(*w.pc.pictureList, 0);
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    // Choosing the readable entry and pressing the grade button arms the timer. Choosing an
    // unreadable entry then has to disarm it before it fires.
    QVERIFY(w.c().gradingTimer->isActive());
    clickItem(*w.pc.pictureList, 1);
    QVERIFY(!w.c().gradingTimer->isActive());
    QTest::qWait(100);
    QCOMPARE(storedExams(folder), QStringList{"0001"});
}

// The list is 70 pixels wide: 30 numbers bring a vertical scroll bar, and the numbers still
// fit beside it without a horizontal one.
void PictureWindowTest::pictureListShowsNoSidewaysScrollBar() {
    ProgramFolder folder;
    const QString sheet = sheetFile(folder, "a.bmp", "0001");
    PictureWindow w;
    QTreeWidget& list = *w.pc.pictureList;
    QVERIFY(!list.horizontalScrollBar()->isVisible());

    // The same path thirty times. Duplicate paths are loaded as separate entries numbered 1 to 30.
    w.files.answers.push_back(QStringList(30, sheet));
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    // Scroll bars are shown only after the view lays itself out, so the test waits for the change.
    QTRY_VERIFY(list.verticalScrollBar()->isVisible());
    QTest::qWait(50); // let the view lay itself out once more
    QVERIFY(!list.horizontalScrollBar()->isVisible());
    list.scrollToBottom();
    QCOMPARE(list.topLevelItem(29)->text(0), QStringLiteral("30"));
    // The last row's right edge lies inside the viewport, so the vertical bar hides no part of the
    // numbers.
    QVERIFY(list.visualItemRect(list.topLevelItem(29)).right() < list.viewport()->width());
    QVERIFY(list.columnWidth(0) >= list.fontMetrics().horizontalAdvance(QStringLiteral("30")));

    // Back to a few pictures: the column has its 60 pixels again.
    w.files.answers.push_back({sheet});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTRY_VERIFY(!list.verticalScrollBar()->isVisible());
    // The column width is restored once the vertical bar goes away, and the test waits for the
    // relayout.
    QTRY_COMPARE(list.columnWidth(0), 60);
    QVERIFY(!list.horizontalScrollBar()->isVisible());
}

void PictureWindowTest::automaticMarkingGradesTheWholeList() {
    ProgramFolder folder;
    prepareGrading(folder);
    PictureWindow w;
    // The exam numbers are out of order, so list order and stored order can be told apart.
    w.files.answers.push_back({sheetFile(folder, "a.bmp", "0003"),
                               sheetFile(folder, "b.bmp", "0001"),
                               sheetFile(folder, "c.bmp", "0002")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    clickItem(*w.pc.pictureList, 2); // marking starts at the first picture whatever is shown

    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    // The caption and the global flag change as soon as the click is handled, before any sheet is
    // graded.
    QCOMPARE(w.pc.autoMarking->text(), kStop);
    QCOMPARE(w.g().autoMarking, 1);
    QTRY_COMPARE(w.pc.autoMarking->text(), kStart);

    QCOMPARE(w.g().autoMarking, 0);
    QCOMPARE(w.c().gradingState->text(), msg::kGradingSucceeded);
    QCOMPARE(widgets::textColour(*w.c().gradingState), ui::kGreen);
    QVERIFY(!w.c().gradingTimer->isActive());
    // Graded and listed in list order.
    QStringList listed;
    for (int i = 0; i < w.c().resultsList->topLevelItemCount(); ++i) {
        listed << w.c().resultsList->topLevelItem(i)->text(0);
        // Every sheet scores 8. With the key A B C D B at 2 points each, the answers A B C D A get
        // four right.
        QCOMPARE(w.c().resultsList->topLevelItem(i)->text(1), QStringLiteral("8"));
    }
    QCOMPARE(listed, (QStringList{"0003", "0001", "0002"}));
    // The results list keeps grading order, while the stored rows come back as 0001, 0002, 0003.
    QCOMPARE(storedExams(folder), (QStringList{"0001", "0002", "0003"}));
}

void PictureWindowTest::missingSideLineEndsAutomaticMarking() {
    ProgramFolder folder;
    prepareGrading(folder);
    PictureWindow w;
    // The second sheet is drawn without its left frame line.
    w.files.answers.push_back(
        {sheetFile(folder, "1.bmp", "0001"), sheetFile(folder, "2.bmp", "0002", true, false),
         sheetFile(folder, "3.bmp", "0003"), sheetFile(folder, "4.bmp", "0004"),
         sheetFile(folder, "5.bmp", "0005")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    QTRY_COMPARE(w.pc.autoMarking->text(), kStart);

    QCOMPARE(w.c().gradingState->text(), msg::kGradingFailed);
    QCOMPARE(widgets::textColour(*w.c().gradingState), ui::kRed);
    QCOMPARE(w.g().autoMarking, 0);
    QTest::qWait(100);
    // Only the first sheet is stored. Marking ends at the second, so the third to fifth are never
    // graded.
    QCOMPARE(storedExams(folder), (QStringList{"0001"}));
    // pictureIndex counts from 0, so 1 is the second entry, the one where marking ended.
    QCOMPARE(w.g().pictureIndex, 1);
    // Unlike a missing top line, a missing side line ends marking without a message box.
    QVERIFY(w.dialogs.messages.empty());
}

void PictureWindowTest::missingTopLineHaltsAndLaterGradingGoesOn() {
    ProgramFolder folder;
    prepareGrading(folder);
    PictureWindow w;
    w.files.answers.push_back(
        {sheetFile(folder, "1.bmp", "0001"), sheetFile(folder, "2.bmp", "0002", false, true),
         sheetFile(folder, "3.bmp", "0003"), sheetFile(folder, "4.bmp", "0004")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    // The halt on the second sheet shows up as a message, so the test waits for that message.
    QTRY_COMPARE(w.dialogs.messages.size(), std::size_t{1});

    // Halted on the second picture: still on, nothing pending.
    QCOMPARE(w.dialogs.messages[0].text, msg::kPlaceSheetStraight);
    QCOMPARE(w.dialogs.messages[0].icon, widgets::DialogService::Icon::Exclamation);
    QCOMPARE(w.pc.autoMarking->text(), kStop);
    QCOMPARE(w.g().autoMarking, 1);
    // Marking is still on, but no tick is pending until the user grades a sheet.
    QVERIFY(!w.c().gradingTimer->isActive());
    QCOMPARE(storedExams(folder), (QStringList{"0001"}));

    // The user grades the third picture by hand: automatic marking goes on from the position
    // after the halted one, so the third is graded twice, then the fourth.
    clickItem(*w.pc.pictureList, 2);
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    QTRY_COMPARE(w.pc.autoMarking->text(), kStart);
    // The manual grade stores 0003. Marking then carries on from index 2, storing 0003 again and
    // then 0004, and ends at the end of the list.
    QCOMPARE(storedExams(folder), (QStringList{"0001", "0003", "0003", "0004"}));
    QCOMPARE(w.c().gradingState->text(), msg::kGradingSucceeded);
}

void PictureWindowTest::stoppingAndEmptyList() {
    ProgramFolder folder;
    prepareGrading(folder);
    PictureWindow w;

    // An empty list: nothing is graded and the button keeps its caption.
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    // With no entries, the click neither changes the caption nor sets the flag.
    QCOMPARE(w.pc.autoMarking->text(), kStart);
    QCOMPARE(w.g().autoMarking, 0);
    QVERIFY(!w.c().gradingTimer->isActive());

    // "停止阅卷" before the first tick: the armed tick never comes.
    w.files.answers.push_back(
        {sheetFile(folder, "1.bmp", "0001"), sheetFile(folder, "2.bmp", "0002")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    // The first click arms the timer; the second click, before any tick, must disarm it.
    QVERIFY(w.c().gradingTimer->isActive());
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    QCOMPARE(w.pc.autoMarking->text(), kStart);
    QCOMPARE(w.g().autoMarking, 0);
    QVERIFY(!w.c().gradingTimer->isActive());
    // This waits past the time a tick would take, to prove that nothing was graded after stopping.
    QTest::qWait(100);
    QVERIFY(storedExams(folder).isEmpty());
}

// An unreadable picture halts automatic marking on it: nothing is stored for it, and 标签2 no
// longer shows the previous sheet's success.
void PictureWindowTest::unreadablePictureHaltsAutomaticMarking() {
    ProgramFolder folder;
    prepareGrading(folder);
    // The unreadable picture is the second entry, so the first sheet is graded before marking
    // halts on it.
    const QString broken = writeFileIn(folder, "2.png", {'n', 'o', 't'});
    PictureWindow w;
    w.files.answers.push_back(
        {sheetFile(folder, "1.bmp", "0001"), broken, sheetFile(folder, "3.bmp", "0003")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    QTRY_COMPARE(w.dialogs.messages.size(), std::size_t{1});
    // The extra wait makes sure no later tick grades the third sheet.
    QTest::qWait(100);

    QCOMPARE(w.dialogs.messages[0].text, msg::kPictureUnreadable.arg(broken));
    QCOMPARE(storedExams(folder), QStringList{"0001"});
    QCOMPARE(w.c().resultsList->topLevelItemCount(), 1);
    QCOMPARE(w.pc.autoMarking->text(), kStop);
    QVERIFY(!w.c().gradingTimer->isActive());
    QCOMPARE(w.c().gradingState->text(), msg::kGradingState);
    QCOMPARE(widgets::textColour(*w.c().gradingState), ui::kBlack);
    // The halted entry is left current, so the user can see which picture stopped the run.
    QCOMPARE(w.pc.pictureList->currentItem(), w.pc.pictureList->topLevelItem(1));

    // "阅卷" has nothing to grade; "停止阅卷" ends it.
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    // The current image was cleared by the failed read, so the grade button does not arm the
    // timer.
    QVERIFY(!w.c().gradingTimer->isActive());
    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    QCOMPARE(w.pc.autoMarking->text(), kStart);
    QCOMPARE(w.g().autoMarking, 0);
}

void PictureWindowTest::seventyFiveSheetExamNumberOfThisEdition() {
    ProgramFolder folder;
    // No layout setting is written, so the default seventy-five layout applies. Two questions are
    // worth 5 each; the answers A and C against the key A and B get one right, which scores 5.
    folder.writeSetting("题数", "2");
    folder.seedKey({{"A", "5"}, {"B", "5"}});
    // Column 1: 3 and 7 filled; column 2: none; column 3: 2; column 4: 9.
    SheetSpec spec;
    spec.layout = recognition::LayoutMode::SeventyFive;
    // The sheet is 1084 by 1250 pixels.
    spec.width = 1084;
    spec.height = 1250;
    spec.exam = {std::vector<Mark>{{3}, {7}}, std::vector<Mark>{}, std::vector<Mark>{{2}},
                 std::vector<Mark>{{9}}};
    spec.answers = marksFromAnswers({"A", "C"});
    const QString path =
        writeFileIn(folder, "sheet75.png", encodeSheet(drawSheet(spec), SheetFormat::Png));
    PictureWindow w;
    w.files.answers.push_back({path});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);

    // Correction off (this edition's default): every filled digit, no "?".
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    QTRY_COMPARE(w.c().resultsList->topLevelItemCount(), 1);
    // With correction off, every filled digit is written in column order: "37", then nothing, then
    // "2" and "9", which gives "3729".
    QCOMPARE(w.c().resultsList->topLevelItem(0)->text(0), QStringLiteral("3729"));
    QCOMPARE(w.c().resultsList->topLevelItem(0)->text(1), QStringLiteral("5"));

    // Correction on: one digit per column, "?" for the empty one.
    QTest::mouseClick(w.c().correction, Qt::LeftButton);
    // Clicking the entry reads and binarises the picture again, so the second grading runs with
    // correction on.
    clickItem(*w.pc.pictureList, 0);
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    QTRY_COMPARE(w.c().resultsList->topLevelItemCount(), 2);
    // Column 1 gives 3, the empty column 2 gives "?", and columns 3 and 4 give 2 and 9.
    QCOMPARE(w.c().resultsList->topLevelItem(1)->text(0), QStringLiteral("3?29"));
}

void PictureWindowTest::exportThenImportBringsResultsAndKeyBack() {
    ProgramFolder folder;
    // Forty identical key entries of C and 3. After import they show up in the grid's first and
    // last columns.
    folder.seedKey(std::vector<results::AnswerKeyEntry>(40, {"C", "3"}));
    // The results are seeded as 0002 then 0001, yet after import the list shows 0001 then 0002.
    folder.seedResult("0002", "6", "b");
    folder.seedResult("0001", "9", "a");
    const QString document = QString::fromStdString(folder.path() + "/class1.dtk");
    PictureWindow w;

    // The path queued here answers the save dialog that the export opens.
    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.exportDocument, Qt::LeftButton);
    QVERIFY(w.dialogs.messages.empty());
    QVERIFY(QFile::exists(document));
    QCOMPARE(w.dialogs.fileRequests[0].kind, widgets::CommonDialog::Kind::Save);
    QCOMPARE(w.dialogs.fileRequests[0].filter, QStringLiteral("答题卡文档(*.dtk)|*.dtk"));
    QCOMPARE(w.dialogs.fileRequests[0].defaultExtension, QStringLiteral("dtk"));
    // The database connection is open again after the export.
    QVERIFY(w.ctx().connection->isOpen());

    // Another class: all results deleted and a 75-question key saved.
    w.dialogs.answers.push_back(true);
    // The queued true answers the delete-all question.
    QTest::mouseClick(w.c().deleteAllButton, Qt::LeftButton);
    // "75" answers the question-count input. Saving the key then gives a 76-column grid.
    w.dialogs.inputs.push_back(QStringLiteral("75"));
    QTest::mouseClick(w.c().setCountButton, Qt::LeftButton);
    QTest::mouseClick(w.c().saveKeyButton, Qt::LeftButton);
    QCOMPARE(w.c().keyGrid->gridColumnCount(), 76);
    QVERIFY(folder.storedResults().empty());

    // Importing: the dialog offers the path chosen before; the list and the key come back.
    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);
    QCOMPARE(w.dialogs.fileRequests.back().kind, widgets::CommonDialog::Kind::Open);
    // The open dialog proposes the path that was used for the export.
    QCOMPARE(w.dialogs.fileRequests.back().proposedName, document);
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kSaved});
    QCOMPARE(itemTexts(*w.c().resultsList), (QStringList{"0001", "0002"}));
    // 41 columns means the imported 40-question key replaced the 75-question one.
    QCOMPARE(w.c().keyGrid->gridColumnCount(), 41);
    QCOMPARE(w.c().keyGrid->cell(1, 40), QStringLiteral("C"));
    QCOMPARE(w.c().keyGrid->cell(2, 1), QStringLiteral("3"));
    QCOMPARE(storedExams(folder), (QStringList{"0001", "0002"}));
    QCOMPARE(folder.storedKey().size(), std::size_t{40});
    // The connection works on the imported database: a deletion reaches the file.
    w.c().resultsList->setCurrentItem(w.c().resultsList->topLevelItem(0));
    QTest::mouseClick(w.c().deleteButton, Qt::LeftButton);
    QCOMPARE(storedExams(folder), (QStringList{"0002"}));
    // A single deletion adds no message; the only message is still the import's.
    QCOMPARE(w.dialogs.messageTexts(), QStringList{msg::kSaved});

    // Cancelling either dialog changes nothing.
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);
    // Both dialog queues are empty now, so both dialogs return a cancel.
    QTest::mouseClick(w.pc.exportDocument, Qt::LeftButton);
    QCOMPARE(itemTexts(*w.c().resultsList), (QStringList{"0002"}));
    QVERIFY(w.ctx().connection->isOpen());
}

void PictureWindowTest::badDocumentIsRefusedAndDatabaseKept_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Each row gives the bytes for the .dtk file and the reason the refusal message must give.
    QTest::newRow("text file") << QByteArray("not a results database\n")
                               << QStringLiteral("不是有效的数据库文件，或文件已损坏");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("数据库文件是空的");
    // A well-formed blank results database made with a different password.
    const Bytes other = db::makeBlankResultsDatabase("another password");
    QTest::newRow("other password")
        << QByteArray(reinterpret_cast<const char*>(other.data()), static_cast<int>(other.size()))
        << QStringLiteral("数据库密码不正确");
    const Bytes mine = db::makeBlankResultsDatabase(db::databasePassword());
    // The first third of a blank database made with the program's own password.
    QTest::newRow("damaged") << QByteArray(reinterpret_cast<const char*>(mine.data()),
                                           static_cast<int>(mine.size()) / 3)
                             << QStringLiteral("数据库文件不完整");
}

void PictureWindowTest::badDocumentIsRefusedAndDatabaseKept() {
    QFETCH(QByteArray, content);
    ProgramFolder folder;
    folder.seedKey({{"A", "2"}});
    folder.seedResult("0001", "2", "01. A√ ");
    const std::string document = folder.path() + "/bad.dtk";
    // Bytes(begin, end) copies the QByteArray's contents byte for byte, so the empty row writes a
    // zero-length file.
    QVERIFY(files::writeFile(document, Bytes(content.begin(), content.end())));
    PictureWindow w;
    // Taken after start-up, so only the import is judged for changes to dtk.mdb.
    const Bytes before = fileBytes(folder.databasePath());

    w.dialogs.files.push_back(QString::fromStdString(document));
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);

    // The message names the chosen document and why; the staged copy beside dtk.mdb is no
    // file the user knows.
    QFETCH(QString, reason);
    QCOMPARE(
        w.dialogs.messageTexts(),
        QStringList{QStringLiteral("答题卡文档 %1 不能导入：%2\n成绩库中的成绩和答案保持原样。")
                        .arg(QString::fromStdString(document), reason)});
    // The database file is byte-for-byte unchanged, and the list, key and connection still show
    // the seeded data.
    QCOMPARE(fileBytes(folder.databasePath()), before);
    QCOMPARE(itemTexts(*w.c().resultsList), QStringList{"0001"});
    QCOMPARE(w.c().keyGrid->cell(1, 1), QStringLiteral("A"));
    QVERIFY(w.ctx().connection->isOpen());
    // No staged copy is left beside dtk.mdb.
    QCOMPARE(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files),
             (QStringList{"bad.dtk", "dtk.mdb"}));
}

void PictureWindowTest::failedExportIsReported() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "a");
    PictureWindow w;
    // The parent folders do not exist, so the export cannot write there.
    const QString unwritable = QString::fromStdString(folder.path() + "/no/such/folder/x.dtk");
    w.dialogs.files.push_back(unwritable);
    QTest::mouseClick(w.pc.exportDocument, Qt::LeftButton);

    QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
    // The message has to name the path that could not be written.
    QVERIFY(w.dialogs.messages[0].text.contains(unwritable));
    QVERIFY(!QFile::exists(unwritable));
    // The database is open again and works.
    QVERIFY(w.ctx().connection->isOpen());
    // Deleting the seeded row succeeds, which proves the reopened connection writes to the
    // database.
    w.c().resultsList->setCurrentItem(w.c().resultsList->topLevelItem(0));
    QTest::mouseClick(w.c().deleteButton, Qt::LeftButton);
    QVERIFY(folder.storedResults().empty());
}

void PictureWindowTest::deleteAllAsksFirst() {
    ProgramFolder folder;
    folder.seedKey({{"A", "2"}});
    folder.seedResult("0001", "2", "a");
    PictureWindow w;

    // The queued false declines the question, so no result is deleted.
    w.dialogs.answers.push_back(false);
    QTest::mouseClick(w.c().deleteAllButton, Qt::LeftButton);
    QCOMPARE(w.dialogs.questions, QStringList{msg::kConfirmDeleteAll});
    QCOMPARE(itemTexts(*w.c().resultsList), QStringList{"0001"});
    QCOMPARE(storedExams(folder), QStringList{"0001"});

    w.dialogs.answers.push_back(true);
    QTest::mouseClick(w.c().deleteAllButton, Qt::LeftButton);
    QCOMPARE(w.c().resultsList->topLevelItemCount(), 0);
    QVERIFY(storedExams(folder).isEmpty());
    // Deleting all results leaves the one key entry in place.
    QCOMPARE(folder.storedKey().size(), std::size_t{1});
}

void PictureWindowTest::presetsWriteSettings_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("fillPrecision");
    // Each row gives a preset's radio object name and the threshold and fill precision it sets.
    QTest::newRow("涂块较浓试卷") << "单选框6" << 175 << 2;
    QTest::newRow("涂块较淡试卷") << "单选框4" << 230 << 4;
    QTest::newRow("最佳状态") << "单选框5" << 200 << 2;
}

void PictureWindowTest::presetsWriteSettings() {
    QFETCH(QString, radio);
    QFETCH(int, threshold);
    QFETCH(int, fillPrecision);
    ProgramFolder folder;
    PictureWindow w;
    // find looks the button up by object name, passed as UTF-8 because the names are Chinese.
    QTest::mouseClick(w.find<QRadioButton>(radio.toUtf8().constData()), Qt::LeftButton);
    QCOMPARE(w.g().threshold, threshold);
    QCOMPARE(w.g().fillPrecision, fillPrecision);
    QCOMPARE(w.c().fillPrecision->value(), fillPrecision);
    // Both values are written to sys.ini as decimal strings.
    QCOMPARE(folder.setting("阀值"), std::to_string(threshold));
    QCOMPARE(folder.setting("涂块精度"), std::to_string(fillPrecision));
}

void PictureWindowTest::previewAndResetOfStoredResult() {
    ProgramFolder folder;
    // A stored picture smaller than the canvas shows which copy SheetBitmap holds.
    Canvas small(100, 80);
    // One black pixel at (10, 10) on a white 100 by 80 picture.
    small.setPixel(10, 10, 0x000000);
    const Bytes stored = small.snapshot();
    // The result is stored together with the picture's bytes.
    folder.seedResult("0001", "2", "01. A√ ", stored);
    PictureWindow w;
    const ui::MainWindowControls& c = w.c();

    // "复位" before any picture was shown does nothing.
    QVERIFY(w.g().sheetBitmap.isEmpty());
    // Both reset buttons are pressed while sheetBitmap is still empty, and neither fills it.
    QTest::mouseClick(c.resetButton, Qt::LeftButton);
    QTest::mouseClick(w.pc.listReset, Qt::LeftButton);
    QVERIFY(w.g().sheetBitmap.isEmpty());

    clickItem(*c.resultsList, 0);
    QCOMPARE(c.markingBox->toPlainText(), QStringLiteral("01. A√ "));
    QCOMPARE(w.g().sheetBitmap.width(), 100);
    // sheetBitmap now holds the stored 100-pixel picture itself, not a canvas-sized copy.
    QCOMPARE(w.g().sheetBitmap.save(), stored);
    QVERIFY(w.g().currentSheetImage.empty());
    // It is drawn stretched over the canvas: its one dark pixel covers (54..59, 78..85).
    QCOMPARE(c.sheetCanvas->canvas().pixelRgb(56, 81), 0xFF000000u);
    QCOMPARE(c.sheetCanvas->canvas().pixelRgb(200, 300), 0xFFFFFFFFu);

    // "复位" then keeps the canvas and takes SheetBitmap from it.
    c.sheetCanvas->canvas().setPixel(0, 0, 0x0000FF);
    QTest::mouseClick(w.pc.listReset, Qt::LeftButton);
    // The value given to setPixel reads back through pixelRgb as 0xFFFF0000, while
    // sheetBitmap.pixel returns the value exactly as it was set. The two use different byte
    // orders.
    QCOMPARE(c.sheetCanvas->canvas().pixelRgb(0, 0), 0xFFFF0000u);
    // After reset, sheetBitmap is copied from the canvas, so it has the canvas width of 542.
    QCOMPARE(w.g().sheetBitmap.width(), 542);
    QCOMPARE(w.g().sheetBitmap.pixel(0, 0), 0x0000FFu);
}

void PictureWindowTest::resultsTipStaysAfterTheClickThatFocusedTheList() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "a");
    PictureWindow w;
    auto* tip = w.find<widgets::BalloonTip>("气球提示框1");
    // A 1-second lifetime lets QTRY_VERIFY see the tip go away before it gives up waiting.
    tip->setVisibleTime(std::chrono::seconds(1));
    QTreeWidget& list = *w.c().resultsList;
    // Focus is put elsewhere first, so the click is what gives the list focus.
    w.c().gradeButton->setFocus(Qt::TabFocusReason);
    QVERIFY(shownBalloon() == nullptr);

    // A click on a row gives the list the focus: the balloon is up at the mouse once the
    // button is released, and takes neither the focus nor the activation.
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    const QPoint at(row.left() + 10, row.center().y());
    // The pointer is moved first, because the balloon appears where the mouse is.
    QTest::mouseMove(list.viewport(), at);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(QApplication::focusWidget(), &list);
    const QLabel* balloon = shownBalloon();
    QVERIFY(balloon != nullptr);
    const QPoint cursor = list.viewport()->mapToGlobal(at);
    // The balloon's top-left corner lies within 40 pixels (Manhattan distance) of the click point
    // in screen coordinates.
    QVERIFY((balloon->geometry().topLeft() - cursor).manhattanLength() < 40);
    QTest::qWait(50);
    QVERIFY(shownBalloon() != nullptr);
    // Showing the balloon must not activate its window in place of the main window.
    QCOMPARE(QApplication::activeWindow(), w.window.get());
    // It goes by itself once its time is up.
    QTRY_VERIFY(shownBalloon() == nullptr);

    // By keyboard: Tab from the button before the list in the focus chain.
    tip->setVisibleTime(std::chrono::minutes(1));
    // This walks back along the focus chain, skipping widgets that are hidden or take no Tab
    // focus, to find the one that Tab leaves for the list.
    QWidget* before = list.previousInFocusChain();
    while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible()) {
        before = before->previousInFocusChain();
    }
    before->setFocus(Qt::OtherFocusReason);
    // Focus given by a non-Tab reason to another widget does not show the balloon.
    QVERIFY(shownBalloon() == nullptr);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &list);
    QVERIFY(shownBalloon() != nullptr);
    QTest::qWait(50);
    // The next click, wherever it falls, ends it before its time.
    QTest::mouseClick(w.c().statusBar, Qt::LeftButton);
    // The click on the status bar closes the balloon well before its one-minute lifetime.
    QVERIFY(shownBalloon() == nullptr);
}

void PictureWindowTest::helpOfThisEdition() {
    ProgramFolder folder;
    // The script writes its first argument to viewer.log, so the test can see which page the help
    // button asked for.
    const QString log = QString::fromStdString(folder.path() + "/viewer.log");
    const QString viewer = QString::fromStdString(folder.path() + "/viewer.sh");
    QFile script(viewer);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" > '" + QFile::encodeName(log) + "'\n");
    script.close();
    // The owner needs execute permission, or the script cannot be launched.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The window uses this variable as the viewer command in place of a real viewer.
    qputenv("DTK_HELP_COMMAND", QFile::encodeName(viewer));

    PictureWindow w;

    QTest::mouseClick(w.c().helpButton, Qt::LeftButton);
    QFile logged(log);
    // The script runs as a separate process, so the test waits until the log has content.
    QTRY_VERIFY(logged.exists() && logged.size() > 0);
    QVERIFY(logged.open(QIODevice::ReadOnly));
    // The page path passed is beside the test binary's own folder.
    QCOMPARE(QString::fromUtf8(logged.readAll()).trimmed(),
             QCoreApplication::applicationDirPath() + "/Qelvo答题卡帮助2.html");
    qunsetenv("DTK_HELP_COMMAND");
    // The page is built beside the programs.
    QVERIFY(QFile::exists(QStringLiteral(DTK_BINARY_DIR "/bin/Qelvo答题卡帮助2.html")));
}

// QTEST_MAIN creates the QApplication and runs the slots. The class has Q_OBJECT and is defined in
// this .cpp file, so the generated .moc file must be included.
QTEST_MAIN(PictureWindowTest)
#include "PictureWindowTest.moc"
