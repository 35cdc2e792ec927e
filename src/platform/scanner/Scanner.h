#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/scanner/ScanTypes.h"

#include <QObject>

namespace dtk::scanner {

// The scanner service the device unit drives. Every call returns at once (except
// startManager, which waits only for the manager itself to come up); the device work runs
// elsewhere and answers with queued signals, in the order the calls were made.
class Scanner : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Brings the source manager up; true when it came up. Discovery then runs on and ends
    // in exactly one sourcesFound().
    virtual bool startManager() = 0;
    // Makes the device current, opening it (and closing another one) when needed.
    virtual void openSource(const QString& deviceName) = 0;
    // Puts the current device into its black-and-white mode.
    virtual void setBlackAndWhite() = 0;
    // Asks for the current device's options; answered by optionsFetched() (empty: no device).
    virtual void fetchOptions() = 0;
    // Applies the settings to the current device (they stay for its later scans) and scans:
    // every page raises pageAcquired(), and scanFinished() ends the request.
    virtual void scan(const QList<dtk::scanner::OptionSetting>& settings) = 0;
    // Stops a scan in progress; safe while pages are being read.
    virtual void cancel() = 0;

  signals:
    void sourcesFound(const QList<dtk::scanner::SourceInfo>& sources);
    void optionsFetched(const QList<dtk::scanner::OptionDescriptor>& options);
    void pageAcquired(const dtk::Bytes& image, int width, int height);
    void scanFinished(dtk::scanner::ScanOutcome outcome);
};

} // namespace dtk::scanner
