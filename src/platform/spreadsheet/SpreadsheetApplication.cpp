/*
 * Holds the resolved command and the pending workbooks, and present() saves each one and opens it
 * with that command.
 */
#include "platform/spreadsheet/SpreadsheetApplication.h"

namespace dtk::sheet {

bool SpreadsheetApplication::start() {
    command_ = desktop::findDesktopCommand("DTK_SPREADSHEET_COMMAND");
    return command_.has_value();
}

SpreadsheetWorkbook* SpreadsheetApplication::addWorkbook() {
    if (!command_) {
        return nullptr;
    }
    auto workbook = std::make_unique<SpreadsheetWorkbook>();
    if (!workbook->isValid()) {
        return nullptr;
    }
    workbooks_.push_back(std::move(workbook));
    return workbooks_.back().get();
}

bool SpreadsheetApplication::present() {
    // When not started or hidden, this does nothing and reports success, and the workbooks stay
    // pending.
    if (!command_ || !visible_) {
        return true;
    }
    bool ok = true;
    for (auto& workbook : workbooks_) {
        const auto path = workbook->save(caption_);
        // Failure is tracked without short-circuiting, so every workbook is still saved and opened
        // after one fails.
        ok = path && desktop::startDetached(*command_, *path) && ok;
    }
    // All workbooks are dropped, failed ones included, since each can only be saved once.
    workbooks_.clear();
    return ok;
}

} // namespace dtk::sheet
