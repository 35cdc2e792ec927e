#pragma once

namespace dtk::ui {
struct MainWindowContext;
}

namespace dtk::picture {

// "导出": the results database, results and answer key together, into a document chosen in
// 答题导出. A copy that failed is reported; the database is open again afterwards.
void exportAnswerDocument(ui::MainWindowContext& ctx);

// "导入": a document chosen in 答题导出 becomes the results database, and the results list and
// the answer key are reloaded from it. A file that does not open as a results database with
// the database password is refused with the reason, and the database, the list and the key
// stay as they were.
void importAnswerDocument(ui::MainWindowContext& ctx);

} // namespace dtk::picture
