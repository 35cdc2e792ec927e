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
        previous() = qInstallMessageHandler(&record);
    }

    static QStringList linesContaining(const QString& text) {
        QMutexLocker lock(&mutex());
        return lines().filter(text);
    }

  private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const bool scanner = context.category && std::strcmp(context.category, "dtk.scanner") == 0;
        if (scanner) {
            QMutexLocker lock(&mutex());
            lines().append(text);
        }
        const bool quiet = type == QtInfoMsg || type == QtDebugMsg;
        if ((!scanner || !quiet) && previous() != nullptr) {
            previous()(type, context, text);
        }
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
};

} // namespace dtk::testing
