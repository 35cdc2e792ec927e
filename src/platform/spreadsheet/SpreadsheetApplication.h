#pragma once

#include "platform/spreadsheet/DesktopCommand.h"
#include "platform/spreadsheet/SpreadsheetWorkbook.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dtk::sheet {

// The desktop's spreadsheet program as the program drives it: started, given new
// workbooks, a caption and made visible. The workbooks are built here; present() hands
// the visible ones over, each written to its own private folder as "<caption>.xlsx" and
// opened with the command in DTK_SPREADSHEET_COMMAND (default xdg-open).
class SpreadsheetApplication {
  public:
    // False when the spreadsheet command cannot be found.
    bool start();
    bool isStarted() const { return command_.has_value(); }

    // A new workbook owned by this application; nullptr when not started or when the
    // workbook cannot be made.
    SpreadsheetWorkbook* addWorkbook();

    void setCaption(const QString& caption) { caption_ = caption; }
    void setVisible(bool visible) { visible_ = visible; }

    // Writes and opens every workbook while visible (nothing while hidden, as a hidden
    // program shows nothing). False when a workbook could not be written or the command
    // could not be started on it.
    bool present();

  private:
    std::optional<desktop::DesktopCommand> command_;
    std::vector<std::unique_ptr<SpreadsheetWorkbook>> workbooks_;
    QString caption_;
    bool visible_ = false;
};

} // namespace dtk::sheet
