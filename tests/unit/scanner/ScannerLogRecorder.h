#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>

namespace dtk::testing {

// Records what the scanner unit logs ("dtk.scanner", from info up) for the whole test
// process, whichever thread logs it: a line may come from a backend's own thread. Its info
// lines are kept out of the test's output; every other message goes on as before.
class ScannerLogRecorder {
  public:
    // Once, before the first scanner unit starts.
    static void start() {
        QLoggingCategory::setFilterRules(QStringLiteral("dtk.scanner.info=true"));
        previous_ = qInstallMessageHandler(&record);
    }

    static QStringList linesContaining(const QString& text) {
        QMutexLocker lock(&mutex_);
        return lines_.filter(text);
    }

  private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const bool scanner = context.category && std::strcmp(context.category, "dtk.scanner") == 0;
        if (scanner) {
            QMutexLocker lock(&mutex_);
            lines_.append(text);
        }
        const bool quiet = type == QtInfoMsg || type == QtDebugMsg;
        if ((!scanner || !quiet) && previous_ != nullptr) {
            previous_(type, context, text);
        }
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline QMutex mutex_;
    static inline QStringList lines_;
};

} // namespace dtk::testing
