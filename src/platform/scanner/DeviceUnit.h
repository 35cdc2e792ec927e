#pragma once

#include "platform/bytes/Bytes.h"
#include "platform/scanner/ScanTypes.h"

#include <QObject>
#include <QString>
#include <memory>

namespace dtk::scanner {

class Scanner;

// The hidden scanner unit of the scanner edition's main window (object name 数码设备).
// It stands where the program expects a TWAIN unit; it is implemented over SANE.
// Discovery and page transfer run off the GUI thread; results arrive as queued signals.
class DeviceUnit : public QObject {
    Q_OBJECT
  public:
    explicit DeviceUnit(QObject* parent = nullptr);
    // Over another scanner service (tests use one whose manager will not start).
    explicit DeviceUnit(std::unique_ptr<Scanner> scanner, QObject* parent = nullptr);
    ~DeviceUnit() override;

    // Starts the source manager. False when it cannot be started, or was started before,
    // with twainErrorText() saying why ("打开数据源管理失败。", "您已经初始化过了。").
    // The source list itself arrives later through sourcesDiscovered().
    bool twainInitialise();

    int twainSourceCount() const;
    void setTwainSourceIndex(int index); // makes source `index` (from 0) current
    QString twainSourceName() const;     // product name of the current source
    QString twainErrorText() const;

    // Makes source `index` current (opening it); index -1 shows a source selection dialog.
    // 1 done, 2 cancelled, -1 failed.
    int twainSelectSource(bool useManagersDefault, int index);
    void setTwainPixelType(int pixelType); // 0 = black and white
    // Starts a scan of the current source, with or without its own settings dialog.
    // Returns at once; every page arrives as one imageAcquired() signal. False when no source
    // is current or a scan (or its dialog) is still under way; a device that then fails or
    // refuses delivers no page and nothing is reported.
    bool twainAcquire(bool showSourceDialog);

    // Whether a scan or its settings dialog is under way.
    bool isAcquiring() const;

  signals:
    // The list of sources is known (possibly empty); the window fills 来源列表 from it.
    void sourcesDiscovered();
    // One scanned page as a BMP file image, with its width and height in pixels.
    void imageAcquired(const dtk::Bytes& image, int width, int height);
    // A scan request has ended (after its last page, a failure, or a cancelled dialog).
    void acquisitionEnded();

  private:
    void onSourcesFound(const QList<SourceInfo>& sources);
    void onOptionsFetched(const QList<OptionDescriptor>& options);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace dtk::scanner
