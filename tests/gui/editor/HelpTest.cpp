/*
 * Checks where the help page is looked for and how openHelp starts its viewer. The page path lies
 * in the program's own folder even when DTK_PROGRAM_DIR names another one. Each call starts a
 * viewer of its own and returns without waiting for it, as a shell script set in DTK_HELP_COMMAND
 * records in a log file.
 */
#include "shared/help/Help.h"

#include "platform/widgets/DialogService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace dtk;

namespace {

// Counts the messages a press of "帮助" shows; it asks nothing else.
class CountingDialogs : public widgets::DialogService {
  public:
    int messages = 0;
    void message(QWidget*, const QString&, Icon) override { ++messages; }
    bool ask(QWidget*, const QString&) override { return false; }
    std::optional<QString> inputInteger(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool chooseFile(QWidget*, widgets::CommonDialog&) override { return false; }
};

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

  private slots:
    void thePageLiesBesideTheProgram();
    void eachPressStartsAViewerOfItsOwnWithoutWaiting();
};

void HelpTest::thePageLiesBesideTheProgram() {
    qunsetenv("DTK_PROGRAM_DIR");
    const QFileInfo page(helpPagePath(kScanHelpFileName));
    QCOMPARE(page.fileName(), QString("Qelvo答题卡帮助.html"));
    QCOMPARE(page.absolutePath(), QCoreApplication::applicationDirPath());
    QVERIFY2(page.isFile(), qPrintable(page.filePath()));

    // A program folder set from outside holds sys.ini and dtk.mdb; the page stays with the
    // program.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qputenv("DTK_PROGRAM_DIR", QFile::encodeName(folder.path()));
    const QString moved = helpPagePath(kScanHelpFileName);
    // Unset before the comparison, since a failing QCOMPARE returns at once and would leave the
    // variable set for the next test.
    qunsetenv("DTK_PROGRAM_DIR");
    QCOMPARE(moved, page.filePath());
}

void HelpTest::eachPressStartsAViewerOfItsOwnWithoutWaiting() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString log = tmp.filePath("viewer.log");
    const QString release = tmp.filePath("release");
    // A viewer that stays open until the test releases it, then says whether it was
    // released (and so not waited for) or gave up.
    const QString viewer = tmp.filePath("viewer.sh");
    QFile script(viewer);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script logs "open <pid> <page>", then waits up to 200 x 0.05 s (about 10 s) for the
    // release file, then logs "released <pid>" or "gave-up <pid>".
    script.write("#!/bin/sh\n"
                 "echo \"open $$ $1\" >> '" +
                 QFile::encodeName(log) +
                 "'\n"
                 "i=0\n"
                 "while [ ! -e '" +
                 QFile::encodeName(release) +
                 "' ] && [ $i -lt 200 ]; do\n"
                 "  sleep 0.05; i=$((i + 1))\n"
                 "done\n"
                 "if [ -e '" +
                 QFile::encodeName(release) +
                 "' ]; then r=released; else r=gave-up; fi\n"
                 "echo \"$r $$\" >> '" +
                 QFile::encodeName(log) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DTK_HELP_COMMAND", QFile::encodeName(viewer));

    // The space in the page name checks that the path reaches the viewer as one argument, whole in
    // $1.
    const QString page = tmp.filePath("a page.html");
    QFile(page).open(QIODevice::WriteOnly);
    CountingDialogs dialogs;
    openHelp(dialogs, nullptr, page);
    openHelp(dialogs, nullptr, page);
    // Created only after both calls have returned. Had openHelp waited for its viewer, the first
    // call would have blocked until the script gave up, and the log would say gave-up.
    QFile(release).open(QIODevice::WriteOnly);

    QStringList lines;
    // Twenty seconds outlasts the script's own ten-second wait, so both closing lines have time to
    // arrive.
    const QDeadlineTimer deadline(20000);
    while (lines.size() < 4 && !deadline.hasExpired()) {
        QTest::qWait(50);
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        }
    }
    qunsetenv("DTK_HELP_COMMAND");
    QCOMPARE(lines.size(), 4);
    QStringList opened = lines.filter(QRegularExpression("^open "));
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].section(' ', 2), page);
    QCOMPARE(opened[1].section(' ', 2), page);
    // Different process ids show that each call started its own viewer.
    QVERIFY(opened[0].section(' ', 1, 1) != opened[1].section(' ', 1, 1));
    QCOMPARE(lines.filter(QRegularExpression("^released ")).size(), 2);
    QCOMPARE(dialogs.messages, 0);
}

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
