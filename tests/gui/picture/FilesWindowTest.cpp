// The main windows over files that are not what they seem or not theirs alone: a FIFO or a
// folder where a picture or a document should be, a sys.ini the user may not write, a results
// database another program is writing, help pages beside the program or missing there.
#include "FifoWatchdog.h"
#include "PictureWindow.h"
#include "picture/PictureEdition.h"
#include "picture/PictureMessages.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/DatabasePassword.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/TimerUnit.h"
#include "shared/help/Help.h"
#include "shared/results/ResultsStore.h"
#include "shared/ui/GradingHandlers.h"
#include "shared/ui/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace dtk;
using namespace dtk::testing;

namespace {

const char* const kPressHelp = "--press-help";

QString pathIn(const ProgramFolder& folder, const std::string& name) {
    return QString::fromStdString(folder.path() + "/" + name);
}

QString sheetFile(const ProgramFolder& folder, const std::string& name, const std::string& exam) {
    return writeFileIn(folder, name, makeSheet(exam, {"A", "B", "C", "D", "A"}));
}

QStringList storedExams(const ProgramFolder& folder) {
    QStringList exams;
    for (const results::ResultRow& row : folder.storedResults()) {
        exams << QString::fromStdString(row.examNumber);
    }
    return exams;
}

void clickItem(QTreeWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 10, rect.center().y()));
}

// A viewer that writes the page it was given into a log, so a test sees what "帮助" opened.
QString installViewer(const ProgramFolder& folder, const QString& log) {
    const QString viewer = pathIn(folder, "viewer.sh");
    QFile script(viewer);
    if (!script.open(QIODevice::WriteOnly)) {
        return {};
    }
    script.write("#!/bin/sh\necho \"$1\" > '" + QFile::encodeName(log) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DTK_HELP_COMMAND", QFile::encodeName(viewer));
    return viewer;
}

QString helpFileOf(const QString& edition) {
    return QString::fromUtf8(edition == "dtkscan" ? kScanHelpFileName
                                                  : picture::kPictureHelpFileName);
}

// Opens the main window of one edition, presses "帮助" and prints every message it showed,
// one a line: what a copy of this program started from another folder reports.
int pressHelpAndReport(const QString& edition) {
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<RunningWindow> scan;
    std::unique_ptr<PictureWindow> pic;
    if (edition == "dtkscan") {
        scan = std::make_unique<RunningWindow>();
        dialogs = &scan->dialogs;
        QTest::mouseClick(scan->ctx().controls.helpButton, Qt::LeftButton);
    } else {
        pic = std::make_unique<PictureWindow>();
        dialogs = &pic->dialogs;
        QTest::mouseClick(pic->c().helpButton, Qt::LeftButton);
    }
    for (const FakeDialogs::Message& m : dialogs->messages) {
        std::printf("%s\n", m.text.toUtf8().constData());
    }
    return 0;
}

} // namespace

class FilesWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void specialFilesInThePictureListAreRefusedAtOnce();
    void pictureSwappedForAFifoBeforeAutomaticMarkingReachesIt();
    void documentThatIsAFifoIsRefused();
    void readOnlySettingsFileIsLeftUntouched();
    void exportWaitsForAnotherProgramsWrite();
    void importWhileAnotherProgramHasTheDatabaseOpen();
    void importWhileAnotherProgramHoldsTheDatabaseIsRefused();
    void sheetGradedAfterAnotherProgramReplacedTheDatabase_data();
    void sheetGradedAfterAnotherProgramReplacedTheDatabase();
    void helpPageBesideTheProgram_data();
    void helpPageBesideTheProgram();
};

void FilesWindowTest::specialFilesInThePictureListAreRefusedAtOnce() {
    ProgramFolder folder;
    const QString fifo = pathIn(folder, "x.jpg");
    FifoWatchdog watchdog({fifo.toStdString()});
    QVERIFY(watchdog.made());
    const QString dir = pathIn(folder, "d.jpg");
    QVERIFY(QDir().mkdir(dir));
    const QString good = sheetFile(folder, "good.bmp", "0001");
    PictureWindow w;
    w.files.answers.push_back({fifo, dir, good});

    // Loading shows the first entry, the FIFO: refused, named, nothing to grade.
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
    QVERIFY(w.dialogs.messages[0].text.contains(fifo));
    QVERIFY(w.g().currentSheetImage.empty());
    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    QVERIFY(!w.c().gradingTimer->isActive());

    clickItem(*w.pc.pictureList, 1);
    QCOMPARE(w.dialogs.messages.size(), std::size_t{2});
    QVERIFY(w.dialogs.messages[1].text.contains(dir));
    QVERIFY(w.g().currentSheetImage.empty());

    clickItem(*w.pc.pictureList, 2);
    QCOMPARE(w.dialogs.messages.size(), std::size_t{2});
    QVERIFY(!w.g().currentSheetImage.empty());
    QVERIFY(!watchdog.fired());
}

void FilesWindowTest::pictureSwappedForAFifoBeforeAutomaticMarkingReachesIt() {
    ProgramFolder folder;
    folder.writeSetting("模式选择", "2");
    folder.writeSetting("题数", "5");
    folder.seedKey({{"A", "2"}, {"B", "2"}, {"C", "2"}, {"D", "2"}, {"B", "2"}});
    const QString second = sheetFile(folder, "2.bmp", "0002");
    PictureWindow w;
    w.files.answers.push_back(
        {sheetFile(folder, "1.bmp", "0001"), second, sheetFile(folder, "3.bmp", "0003")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);
    QVERIFY(QFile::remove(second));
    FifoWatchdog watchdog({second.toStdString()});
    QVERIFY(watchdog.made());

    QTest::mouseClick(w.pc.autoMarking, Qt::LeftButton);
    QTRY_COMPARE(w.dialogs.messages.size(), std::size_t{1});
    QVERIFY(w.dialogs.messages[0].text.contains(second));
    QVERIFY(w.g().currentSheetImage.empty());
    QVERIFY(!w.c().gradingTimer->isActive());
    QCOMPARE(storedExams(folder), QStringList{"0001"});
    QVERIFY(!watchdog.fired());
}

void FilesWindowTest::documentThatIsAFifoIsRefused() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "01. A√ ");
    const QString document = pathIn(folder, "x.dtk");
    FifoWatchdog watchdog({document.toStdString()});
    QVERIFY(watchdog.made());
    PictureWindow w;
    const Bytes before = files::readFile(folder.databasePath());

    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);
    QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
    QVERIFY(w.dialogs.messages[0].text.contains(document));
    QCOMPARE(files::readFile(folder.databasePath()), before);
    QCOMPARE(w.c().resultsList->topLevelItemCount(), 1);
    QVERIFY(!watchdog.fired());
}

// As a private-profile write does: a sys.ini without write permission keeps its bytes and its
// mode when a control changes a setting, and nothing is reported. No write bit at all holds
// for root too.
void FilesWindowTest::readOnlySettingsFileIsLeftUntouched() {
    ProgramFolder folder;
    folder.writeSetting("阀值", "180");
    const std::string ini = folder.iniPath();
    const Bytes before = files::readFile(ini);
    QCOMPARE(::chmod(ini.c_str(), 0444), 0);
    PictureWindow w;

    QTest::mouseClick(w.c().darkPreset, Qt::LeftButton);
    QTest::mouseClick(w.c().correction, Qt::LeftButton);
    QCOMPARE(w.g().threshold, 175); // in force for this run
    QCOMPARE(files::readFile(ini), before);
    struct stat st {};
    QCOMPARE(::stat(ini.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, 0444u);
    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files),
             (QStringList{"dtk.mdb", "sys.ini"}));
}

// Another program on the same folder is half-way through writing the database when 导出 is
// pressed (its pages already in the file, its commit still to come): the export waits for
// that write, and the document is the whole database as the write left it.
void FilesWindowTest::exportWaitsForAnotherProgramsWrite() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "01. A√ ");
    PictureWindow w;
    QProcess other;
    other.start(QStringLiteral(DTK_STORE_HELPER),
                {QString::fromStdString(folder.databasePath()),
                 QString::fromStdString(db::databasePassword()), "12", "hold"});
    QByteArray line;
    while (line != "holding\n") {
        QVERIFY(other.canReadLine() || other.waitForReadyRead(30000));
        line = other.readLine();
    }

    const QString document = pathIn(folder, "copy.dtk");
    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.exportDocument, Qt::LeftButton);
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(w.dialogs.messages.empty());

    QCOMPARE(files::readFile(document.toStdString()), files::readFile(folder.databasePath()));
    db::Connection connection;
    db::Recordset recordset;
    recordset.attach(connection);
    QVERIFY(connection.open(document.toStdString(), db::databasePassword()));
    QCOMPARE(results::loadResults(recordset).value_or(std::vector<results::ResultRow>{}).size(),
             std::size_t{13});
}

// Another program has dtk.mdb open when 导入 puts the document in its place: what that program
// stores afterwards is in the imported database, not in the file that was replaced.
void FilesWindowTest::importWhileAnotherProgramHasTheDatabaseOpen() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "01. A√ ");
    const QString document = pathIn(folder, "class.dtk");
    QVERIFY(writeResultsDatabase(document.toStdString(), {"0100", "0101"}));
    PictureWindow w;
    QProcess other;
    other.start(QStringLiteral(DTK_STORE_HELPER),
                {QString::fromStdString(folder.databasePath()),
                 QString::fromStdString(db::databasePassword()), "12"});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readLine(), QByteArray("ready\n"));

    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);
    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(itemTexts(*w.c().resultsList), (QStringList{"0100", "0101"}));

    other.write("go\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(other.readAllStandardOutput().count('\n'), 12);
    QStringList expected{"0100", "0101"};
    for (int i = 0; i < 12; ++i) {
        expected << QString::number(1000 + i);
    }
    QCOMPARE(storedExams(folder), expected);
    QCOMPARE(folder.storedKey().size(), std::size_t{5}); // the key the other program saved
}

// Another program holds the database's write lock past the busy timeout: 导入 replaces
// nothing and says why.
void FilesWindowTest::importWhileAnotherProgramHoldsTheDatabaseIsRefused() {
    ProgramFolder folder;
    folder.seedResult("0001", "2", "01. A√ ");
    const QString document = pathIn(folder, "class.dtk");
    QVERIFY(writeResultsDatabase(document.toStdString(), {"0100"}));
    PictureWindow w;
    db::Connection other;
    QVERIFY(other.open(folder.databasePath(), db::databasePassword()));
    QVERIFY(other.begin());
    const Bytes before = files::readFile(folder.databasePath());

    w.dialogs.files.push_back(document);
    QTest::mouseClick(w.pc.importDocument, Qt::LeftButton);
    QCOMPARE(w.dialogs.messageTexts(),
             QStringList{picture::messages::kDocumentNotImported.arg(
                 document, QStringLiteral("成绩库正被另一个程序写入，请稍后再导入"))});
    QCOMPARE(files::readFile(folder.databasePath()), before);
    QCOMPARE(itemTexts(*w.c().resultsList), QStringList{"0001"});
    QVERIFY(other.rollback());
    QCOMPARE(QDir(QString::fromStdString(folder.path()))
                 .entryList({QStringLiteral("dtk.mdb?*")}, QDir::AllEntries | QDir::Hidden),
             QStringList{});
}

void FilesWindowTest::sheetGradedAfterAnotherProgramReplacedTheDatabase_data() {
    QTest::addColumn<bool>("replacementIsDatabase");
    QTest::newRow("a results database") << true;
    QTest::newRow("no database") << false;
}

// The window has dtk.mdb open when another program renames a new file over it. A sheet graded
// afterwards is stored in that new file; when the new file is no results database, the sheet
// is reported as not stored and the file is left as it is.
void FilesWindowTest::sheetGradedAfterAnotherProgramReplacedTheDatabase() {
    QFETCH(bool, replacementIsDatabase);
    ProgramFolder folder;
    folder.writeSetting("模式选择", "2");
    folder.writeSetting("题数", "5");
    folder.seedKey({{"A", "2"}, {"B", "2"}, {"C", "2"}, {"D", "2"}, {"B", "2"}});
    folder.seedResult("0001", "2", "01. A√ ");
    PictureWindow w;
    w.files.answers.push_back({sheetFile(folder, "sheet.bmp", "0002")});
    QTest::mouseClick(w.pc.loadPictures, Qt::LeftButton);

    const std::string replacement = folder.path() + "/other.mdb";
    if (replacementIsDatabase) {
        QVERIFY(writeResultsDatabase(replacement, {"0100"}));
    } else {
        QVERIFY(files::writeFile(replacement, Bytes{'t', 'e', 'x', 't', '\n'}));
    }
    const Bytes replacementBytes = files::readFile(replacement);
    QCOMPARE(std::rename(replacement.c_str(), folder.databasePath().c_str()), 0);

    QTest::mouseClick(w.c().gradeButton, Qt::LeftButton);
    QTRY_VERIFY(!w.c().gradingTimer->isActive());
    if (replacementIsDatabase) {
        QVERIFY(w.dialogs.messages.empty());
        QCOMPARE(w.c().gradingState->text(), ui::messages::kGradingSucceeded);
        // The list shows the new file's results, not the replaced file's.
        QCOMPARE(itemTexts(*w.c().resultsList), (QStringList{"0002", "0100"}));
        QCOMPARE(w.c().resultsList->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
        QCOMPARE(storedExams(folder), (QStringList{"0002", "0100"}));
    } else {
        QCOMPARE(w.dialogs.messageTexts(), QStringList{ui::messages::kResultNotStored});
        QCOMPARE(w.c().gradingState->text(), ui::messages::kGradingFailed);
        QCOMPARE(widgets::textColour(*w.c().gradingState), ui::kRed);
        QCOMPARE(itemTexts(*w.c().resultsList), QStringList{"0001"});
        QCOMPARE(files::readFile(folder.databasePath()), replacementBytes);
    }
}

void FilesWindowTest::helpPageBesideTheProgram_data() {
    QTest::addColumn<QString>("edition");
    QTest::newRow("dtkscan") << "dtkscan";
    QTest::newRow("dtkpic") << "dtkpic";
}

// With DTK_PROGRAM_DIR set, the page is still found beside the program; a copy of the program
// in a folder without the page names the missing page and starts no viewer.
void FilesWindowTest::helpPageBesideTheProgram() {
    QFETCH(QString, edition);
    ProgramFolder folder;
    const QString log = pathIn(folder, "viewer.log");
    QVERIFY(!installViewer(folder, log).isEmpty());
    const QString page = helpFileOf(edition);

    {
        std::unique_ptr<RunningWindow> scan;
        std::unique_ptr<PictureWindow> pic;
        QPushButton* help = nullptr;
        const FakeDialogs* dialogs = nullptr;
        if (edition == "dtkscan") {
            scan = std::make_unique<RunningWindow>();
            help = scan->ctx().controls.helpButton;
            dialogs = &scan->dialogs;
        } else {
            pic = std::make_unique<PictureWindow>();
            help = pic->c().helpButton;
            dialogs = &pic->dialogs;
        }
        QTest::mouseClick(help, Qt::LeftButton);
        QFile logged(log);
        QTRY_VERIFY(logged.exists() && logged.size() > 0);
        QVERIFY(logged.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(logged.readAll()).trimmed(),
                 QCoreApplication::applicationDirPath() + "/" + page);
        QVERIFY(dialogs->messages.empty());
        QVERIFY(QFile::remove(log));
    }

    // The copy lies in the build tree, so it can be a hard link of this program.
    QTemporaryDir elsewhere(QStringLiteral(DTK_BINARY_DIR "/help-test-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    const QString copy = elsewhere.filePath("files_window_copy");
    if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
               QFile::encodeName(copy).constData()) != 0) {
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    }
    QProcess child;
    child.start(copy, {QString::fromUtf8(kPressHelp), edition});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList shown =
        QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(shown, QStringList{QStringLiteral("找不到帮助文件：") + elsewhere.filePath(page)});
    QTest::qWait(300); // a viewer, had one been started, would have written by now
    QVERIFY(!QFile::exists(log));
    qunsetenv("DTK_HELP_COMMAND");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == kPressHelp) {
        return pressHelpAndReport(QString::fromUtf8(argv[2]));
    }
    FilesWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FilesWindowTest.moc"
