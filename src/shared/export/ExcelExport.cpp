#include "shared/export/ExcelExport.h"

#include "platform/spreadsheet/SpreadsheetApplication.h"

#include <QMessageBox>
#include <QTreeWidget>
#include <array>
#include <string>
#include <utility>

namespace dtk {

namespace {

const QString kTitle = QStringLiteral("信息：");
const QString kStartFailed = QStringLiteral("Excel 程序创建失败！可能没有安装Excel2000");

// A plain message box with only an OK button, as the program's messages are.
void showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void writeCell(sheet::SpreadsheetWorkbook& book, const std::string& reference,
               const QString& text) {
    book.setRangeStart(reference);
    book.setRangeEnd(reference);
    book.setRangeValue(text);
}

} // namespace

void exportResultsToExcel(QWidget* parent, const QTreeWidget& resultsList) {
    sheet::SpreadsheetApplication app;
    if (!app.start()) {
        showMessage(parent, kStartFailed);
        return;
    }
    sheet::SpreadsheetWorkbook* book = app.addWorkbook();
    if (book == nullptr) {
        // Nowhere to build the workbook: as good as no spreadsheet program.
        showMessage(parent, kStartFailed);
        return;
    }
    book->setWorksheetIndex(1);
    app.setCaption(QStringLiteral("学生答题卡成绩"));
    app.setVisible(true);

    int n = resultsList.topLevelItemCount();
    book->setRangeStart("a1");
    book->setRangeEnd("b" + std::to_string(n + 1));
    book->setRangeHorizontalAlignment(static_cast<int>(sheet::HorizontalAlignment::Centre));

    const std::array<std::pair<const char*, QString>, 3> headers{{
        {"a1", QStringLiteral("考号")},
        {"b1", QStringLiteral("得分")},
        {"c1", QStringLiteral("批阅情况")},
    }};
    for (const auto& [reference, text] : headers) {
        writeCell(*book, reference, text);
    }

    n = resultsList.topLevelItemCount();
    for (int i = 1; i <= n; ++i) {
        const QTreeWidgetItem* item = resultsList.topLevelItem(i - 1);
        const std::string r = std::to_string(i + 1);
        writeCell(*book, "a" + r, item->text(0));
        writeCell(*book, "b" + r, item->text(1));
        writeCell(*book, "c" + r, item->text(2));
    }

    // The workbook only reaches the user once the spreadsheet program opens it; a
    // failure there would otherwise lose the export without a word.
    if (!app.present()) {
        showMessage(parent, kStartFailed);
    }
}

} // namespace dtk
