#pragma once

#include "platform/scanner/Scanner.h"

#include <memory>

namespace dtk::scanner {

// The scanner service over SANE. All SANE calls, from sane_init to sane_exit, run on one
// worker thread owned by this object; destroying it stops a scan in progress between two
// reads, closes the device and ends the SANE session before it returns.
// SANE keeps process-wide state, so only one SaneScanner at a time can start its manager.
class SaneScanner : public Scanner {
    Q_OBJECT
  public:
    explicit SaneScanner(QObject* parent = nullptr);
    ~SaneScanner() override;

    bool startManager() override;
    void openSource(const QString& deviceName) override;
    void setBlackAndWhite() override;
    void fetchOptions() override;
    void scan(const QList<dtk::scanner::OptionSetting>& settings) override;
    void cancel() override;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace dtk::scanner
