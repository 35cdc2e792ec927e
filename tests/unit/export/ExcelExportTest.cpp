/*
 * Drives exportResultsToExcel with a QTreeWidget results list and checks the .xlsx workbook it
 * writes. TMPDIR is pointed at a per-test temporary folder. DTK_SPREADSHEET_COMMAND names a shell
 * script that appends the file it is given to a log, so openedFiles can poll the log to find out
 * which workbook was opened. test::readXlsx then reads back each cell's text, whether it is a
 * string and its alignment. A last test makes the command unusable and captures the message box
 * that is shown.
 */
#include "shared/export/ExcelExport.h"

#include "../spreadsheet/XlsxContents.h"
#include "ActiveWindows.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace dtk;

// The export driven with a results list of its own; the spreadsheet command is a script
// that records the file it was asked to open.
class ExcelExportTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void writesEveryRowAsTextWithColumnsAAndBCentred();
    void emptyListGivesOnlyTheHeaders();
    void eachPressMakesANewWorkbook();
    void reportsWhenTheSpreadsheetProgramCannotStart();

  private:
    void useRecordingCommand();
    QStringList openedFiles(int count);
    static void addRow(QTreeWidget& list, int id, const QString& exam, const QString& score,
                       const QString& marking);

    // Recreated in init so each test gets a fresh folder, and removed in cleanup.
    std::unique_ptr<QTemporaryDir> tmp_;
    QString log_;
    // The TMPDIR value from before init, put back in cleanup.
    QByteArray oldTmp_;
};

void ExcelExportTest::init() {
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    oldTmp_ = qgetenv("TMPDIR");
    // Temporary files made by the export now land in this test's folder, next to the log.
    qputenv("TMPDIR", QFile::encodeName(tmp_->path()));
    log_ = tmp_->filePath("opened.log");
}

void ExcelExportTest::cleanup() {
    // Puts back the saved TMPDIR and clears the command variable, so the next test starts from the
    // same environment.
    qputenv("TMPDIR", oldTmp_);
    qunsetenv("DTK_SPREADSHEET_COMMAND");
    tmp_.reset();
}

void ExcelExportTest::useRecordingCommand() {
    const QString path = tmp_->filePath("spreadsheet.sh");
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script appends its first argument as one line per run, so each export that opens a
    // workbook adds one line.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(log_) + "'\n");
    script.close();
    // The owner needs execute permission for the export to run the script directly.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName(path));
}

QStringList ExcelExportTest::openedFiles(int count) {
    QStringList lines;
    const QDeadlineTimer deadline(10000);
    // The log is reread every 20 ms for up to 10 s until it has `count` lines. On timeout the
    // shorter list is returned, so the caller's size check fails instead of hanging. qWait also
    // processes pending events.
    while (lines.size() < count && !deadline.hasExpired()) {
        QTest::qWait(20);
        QFile file(log_);
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        }
    }
    return lines;
}

void ExcelExportTest::addRow(QTreeWidget& list, int id, const QString& exam, const QString& score,
                             const QString& marking) {
    // Passing the list as parent makes it own the item. The texts fill columns 0 to 2 and the id
    // goes into column 0's UserRole data.
    auto* item = new QTreeWidgetItem(&list, {exam, score, marking});
    item->setData(0, Qt::UserRole, id);
}

void ExcelExportTest::writesEveryRowAsTextWithColumnsAAndBCentred() {
    useRecordingCommand();
    QTreeWidget list;
    list.setColumnCount(3);
    addRow(list, 7, "0123", "92", "01. A√ 02.●× ");
    addRow(list, 3, "????", "", "");
    addRow(list, 9, "-5", "92.5", "=SUM(A1)");
    for (int i = 0; i < 7; ++i) {
        // These seven rows, numbered "0000" to "0006", make ten data rows in all.
        addRow(list, 20 + i, QString("%1").arg(i, 4, 10, QChar('0')), QString::number(i), "x");
    }

    exportResultsToExcel(nullptr, list);

    const QStringList files = openedFiles(1);
    QCOMPARE(files.size(), 1);
    QCOMPARE(QFileInfo(files[0]).fileName(), QString("学生答题卡成绩.xlsx"));
    const auto xlsx = test::readXlsx(files[0]);
    QVERIFY(xlsx.has_value());
    QCOMPARE(xlsx->title, QString("学生答题卡成绩"));
    const auto& cells = xlsx->cells;

    QCOMPARE(cells.value("A1").text, QString("考号"));
    QCOMPARE(cells.value("B1").text, QString("得分"));
    QCOMPARE(cells.value("C1").text, QString("批阅情况"));
    // Rows 2 to 11 in list order, every non-empty value a string exactly as listed.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QString row = QString::number(i + 2);
        for (int column = 0; column < 3; ++column) {
            // Column 0, 1 or 2 maps to letter A, B or C, and list row i maps to sheet row i + 2.
            // For example, the third item's marking is at C4.
            const QString ref = QString(QChar('A' + column)) + row;
            const QString expected = list.topLevelItem(i)->text(column);
            QCOMPARE(cells.value(ref).text, expected);
            // An empty cell may have no string type, so the type is checked only for non-empty
            // values.
            if (!expected.isEmpty()) {
                QVERIFY2(cells.value(ref).isText, qPrintable(ref));
            }
        }
    }
    // Ten data rows end at row 11, so row 12 must not exist.
    QVERIFY(!cells.contains("A12") && !cells.contains("C12"));
    // Columns A and B are centred in every row, header included. Column C has no horizontal
    // alignment.
    for (int row = 1; row <= 11; ++row) {
        const QString r = QString::number(row);
        QCOMPARE(cells.value("A" + r).horizontal, QString("center"));
        QCOMPARE(cells.value("B" + r).horizontal, QString("center"));
        QVERIFY2(cells.value("C" + r).horizontal.isEmpty(), qPrintable(r));
    }
}

void ExcelExportTest::emptyListGivesOnlyTheHeaders() {
    useRecordingCommand();
    QTreeWidget list;
    list.setColumnCount(3);
    exportResultsToExcel(nullptr, list);

    const QStringList files = openedFiles(1);
    QCOMPARE(files.size(), 1);
    const auto xlsx = test::readXlsx(files[0]);
    QVERIFY(xlsx.has_value());
    // With no items the workbook holds exactly the three header cells.
    QCOMPARE(xlsx->cells.keys(), QStringList({"A1", "B1", "C1"}));
    QCOMPARE(xlsx->cells.value("A1").horizontal, QString("center"));
    QCOMPARE(xlsx->cells.value("B1").horizontal, QString("center"));
    QVERIFY(xlsx->cells.value("C1").horizontal.isEmpty());
}

void ExcelExportTest::eachPressMakesANewWorkbook() {
    useRecordingCommand();
    QTreeWidget list;
    list.setColumnCount(3);
    addRow(list, 1, "0001", "10", "01. A√ ");
    exportResultsToExcel(nullptr, list);
    QCOMPARE(openedFiles(1).size(), 1);
    // The second export is made after a score changes. It must go to a different file, leaving the
    // first workbook's B2 at "10".
    list.topLevelItem(0)->setText(1, "20");
    exportResultsToExcel(nullptr, list);

    const QStringList files = openedFiles(2);
    QCOMPARE(files.size(), 2);
    QVERIFY(files[0] != files[1]);
    // The first workbook is left as it was.
    QCOMPARE(test::readXlsx(files[0])->cells.value("B2").text, QString("10"));
    QCOMPARE(test::readXlsx(files[1])->cells.value("B2").text, QString("20"));
}

void ExcelExportTest::reportsWhenTheSpreadsheetProgramCannotStart() {
    const QString missing = QStringLiteral("Excel 程序创建失败！可能没有安装Excel2000");
    QTreeWidget list;
    list.setColumnCount(3);
    addRow(list, 1, "0001", "10", "");

    // Not found at all, and found but failing to start.
    const QString broken = tmp_->filePath("broken.sh");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/nonexistent/interpreter\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    for (const QString& command : {QString("no-such-spreadsheet-program"), broken}) {
        qputenv("DTK_SPREADSHEET_COMMAND", QFile::encodeName(command));
        // Set up before the export so the message box it shows is answered and its title and text
        // are recorded.
        test::ShownMessage message;
        test::answerNextMessageBox(message);
        exportResultsToExcel(nullptr, list);
        QVERIFY2(message.shown, qPrintable(command));
        QCOMPARE(message.title, QString("信息："));
        QCOMPARE(message.text, missing);
    }
}

// QTEST_MAIN runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(ExcelExportTest)
#include "ExcelExportTest.moc"
