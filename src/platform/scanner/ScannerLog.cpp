/*
 * Defines the scanner logging category; messages below warnings are off by default.
 */
#include "platform/scanner/ScannerLog.h"

namespace dtk::scanner {

Q_LOGGING_CATEGORY(scannerLog, "dtk.scanner", QtWarningMsg)

} // namespace dtk::scanner
