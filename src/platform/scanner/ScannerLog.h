#pragma once

#include <QLoggingCategory>

namespace dtk::scanner {

// Every device call and its status is logged here ("dtk.scanner").
Q_DECLARE_LOGGING_CATEGORY(scannerLog)

} // namespace dtk::scanner
