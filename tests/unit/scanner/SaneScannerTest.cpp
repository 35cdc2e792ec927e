// The scanner unit over real SANE backends: `pnm` scans a file written here, `test` makes
// pages of given formats and fills a feeder. No hardware and no network.
#include "platform/scanner/SaneScanner.h"

#include "ActiveWindows.h"
#include "SaneTestEnvironment.h"
#include "ScannerLogRecorder.h"
#include "platform/scanner/BackendThreadCancellation.h"
#include "platform/scanner/DeviceUnit.h"
#include "platform/scanner/ScanOptionsDialog.h"
#include "platform/scanner/SourceSelectDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace dtk::scanner;
using dtk::Bytes;

// Lets Bytes travel in QVariant, so QSignalSpy can record imageAcquired and value<Bytes>() can
// read it back. initTestCase registers it for queued connections.
Q_DECLARE_METATYPE(dtk::Bytes)

namespace {

// Reads the 16-bit bits-per-pixel field at offset 28. Too short a buffer gives 0, which matches no
// expected depth.
std::uint16_t bitsPerPixel(const Bytes& bmp) {
    return bmp.size() >= 30 ? static_cast<std::uint16_t>(bmp[28] | bmp[29] << 8) : 0;
}

// Converting to RGB32 gives comparable QRgb values for 1-, 8- and 24-bit pages alike.
QImage decode(const Bytes& bmp) {
    QImage image;
    image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

// A scanner service whose manager never comes up.
class DeadScanner : public Scanner {
  public:
    // Startup fails, so the unit must never go on to the counted operations; the test expects
    // calls to stay 0. cancel is left uncounted.
    bool startManager() override { return false; }
    void openSource(const QString&) override { ++calls; }
    void setBlackAndWhite() override { ++calls; }
    void fetchOptions() override { ++calls; }
    void scan(const QList<OptionSetting>&) override { ++calls; }
    void cancel() override {}
    int calls = 0;
};

using dtk::test::visibleTopLevel;

// A 37 x 5 picture with a distinct value in every sample.
Bytes patternPixels(int width, int height, int channels, int depth) {
    // Line art is packed most significant bit first, (width + 7) / 8 bytes per row. Width 37 gives
    // 5 bytes, with the last 3 bits unused. A bit is set where (7x + y) % 5 < 2.
    if (depth == 1) {
        const int bpl = (width + 7) / 8;
        Bytes b(static_cast<std::size_t>(bpl * height), 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((x * 7 + y) % 5 < 2) {
                    b[static_cast<std::size_t>(y * bpl + x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
        }
        return b;
    }
    // Samples are interleaved with no row padding. Sample i gets (i * 53 + 11) % 256, so sample 0
    // is 11 and sample 1 is 64.
    Bytes b(static_cast<std::size_t>(width * height * channels));
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>((i * 53 + 11) % 256);
    }
    return b;
}

QRgb expectedPixel(const Bytes& pixels, int width, int channels, int depth, int x, int y) {
    if (depth == 1) {
        const int bpl = (width + 7) / 8;
        // A set bit decodes as black, matching how the page is expected to show it.
        const bool black = pixels[static_cast<std::size_t>(y * bpl + x / 8)] & (0x80 >> (x % 8));
        return black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    // Index of the pixel's first sample in the unpadded buffer; grey uses it for all three
    // channels.
    const std::size_t i = static_cast<std::size_t>((y * width + x) * channels);
    return channels == 1 ? qRgb(pixels[i], pixels[i], pixels[i])
                         : qRgb(pixels[i], pixels[i + 1], pixels[i + 2]);
}

// Collects what a scanner service reports, on the test's own thread: the service emits from
// its worker thread, so a QSignalSpy on it directly would race with the test.
class Recorder : public QObject {
  public:
    // Queued connections run the lambdas on the Recorder's own thread. The lists therefore change
    // only while the test spins the event loop, as qWaitFor does.
    explicit Recorder(Scanner* scanner) {
        connect(
            scanner, &Scanner::sourcesFound, this,
            [this](const QList<SourceInfo>& s) { sources.append(s); }, Qt::QueuedConnection);
        connect(
            scanner, &Scanner::optionsFetched, this,
            [this](const QList<OptionDescriptor>& o) { options.append(o); }, Qt::QueuedConnection);
        connect(
            scanner, &Scanner::pageAcquired, this,
            [this](const Bytes& b, int w, int h) {
                pages.append({b, w, h});
            },
            Qt::QueuedConnection);
        connect(
            scanner, &Scanner::scanFinished, this, [this](ScanOutcome o) { outcomes.append(o); },
            Qt::QueuedConnection);
    }
    // Processes events until at least n outcomes have arrived; returns false after ms
    // milliseconds.
    bool waitForOutcomes(int n, int ms = 10000) {
        return QTest::qWaitFor([&] { return outcomes.size() >= n; }, ms);
    }
    struct Page {
        Bytes bmp;
        int width;
        int height;
    };
    QList<QList<SourceInfo>> sources;
    QList<QList<OptionDescriptor>> options;
    QList<Page> pages;
    QList<ScanOutcome> outcomes;
};

} // namespace

class SaneScannerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dtk::testing::SaneTestEnvironment> env_;

    // A started SANE service with the device open, ready for scan().
    struct Service {
        std::unique_ptr<SaneScanner> scanner = std::make_unique<SaneScanner>();
        // Declared after scanner, so the scanner already exists when the Recorder connects to it.
        Recorder seen{scanner.get()};
    };
    // Gives null if the manager fails or no source list arrives within 10 s. openSource is not
    // waited on, so a device that cannot open still yields a service, and the failure shows up in
    // later results.
    static std::unique_ptr<Service> openScanner(const QString& device) {
        auto service = std::make_unique<Service>();
        if (!service->scanner->startManager() ||
            !QTest::qWaitFor([&] { return !service->seen.sources.isEmpty(); }, 10000)) {
            return nullptr;
        }
        service->scanner->openSource(device);
        return service;
    }

    // A unit whose sources have arrived.
    std::unique_ptr<DeviceUnit> startedUnit() {
        // twainInitialise only starts discovery; the list comes later through sourcesDiscovered,
        // so the unit is only usable after that signal.
        auto unit = std::make_unique<DeviceUnit>();
        QSignalSpy discovered(unit.get(), &DeviceUnit::sourcesDiscovered);
        if (!unit->twainInitialise() || !discovered.wait(10000)) {
            return nullptr;
        }
        return unit;
    }

    // Matches the device name in parentheses, e.g. "(test:1)" in "Noname frontend-tester
    // (test:1)". It leaves the unit's selected index at the match, or at the last source tried.
    static int indexOf(DeviceUnit& unit, const QString& device) {
        for (int i = 0; i < unit.twainSourceCount(); ++i) {
            unit.setTwainSourceIndex(i);
            if (unit.twainSourceName().contains(QStringLiteral("(") + device + u')')) {
                return i;
            }
        }
        return -1;
    }

  private slots:
    void initTestCase() {
        qRegisterMetaType<dtk::Bytes>();
        // Started before any scan, so backend log lines are captured from the first one on.
        dtk::testing::ScannerLogRecorder::start();
        // Only the pnm and test backends are made available.
        env_ = std::make_unique<dtk::testing::SaneTestEnvironment>(
            std::initializer_list<const char*>{"pnm", "test"});
        QVERIFY(env_->isValid());
    }

    void discoveryArrivesLaterAndListsEveryDevice() {
        DeviceUnit unit;
        QSignalSpy discovered(&unit, &DeviceUnit::sourcesDiscovered);
        QVERIFY(unit.twainInitialise());
        QCOMPARE(unit.twainSourceCount(), 0); // the list comes as a queued signal
        QVERIFY(discovered.wait(10000));
        QCOMPARE(discovered.count(), 1);
        QCOMPARE(unit.twainSourceCount(), 4); // test.conf makes two test devices, pnm has two
        QStringList names;
        for (int i = 0; i < unit.twainSourceCount(); ++i) {
            unit.setTwainSourceIndex(i);
            names << unit.twainSourceName();
        }
        QVERIFY2(names.contains("Noname frontend-tester (test:0)"), qPrintable(names.join('|')));
        QVERIFY2(names.contains("Noname PNM file reader (pnm:0)"), qPrintable(names.join('|')));
        // Index 4 is one past the four sources, so it names nothing.
        unit.setTwainSourceIndex(4);
        QCOMPARE(unit.twainSourceName(), QString());

        // A second initialise on the same unit is refused with this message.
        QVERIFY(!unit.twainInitialise());
        QCOMPARE(unit.twainErrorText(), QStringLiteral("您已经初始化过了。"));
    }

    void aManagerThatCannotStartLeavesTheUnitInert() {
        auto dead = std::make_unique<DeadScanner>();
        DeadScanner* probe = dead.get();
        DeviceUnit unit(std::move(dead));
        QVERIFY(!unit.twainInitialise());
        QCOMPARE(unit.twainErrorText(), QStringLiteral("打开数据源管理失败。"));
        QCOMPARE(unit.twainSelectSource(false, 0), -1);
        // -1 asks for the choosing dialog, which is refused too.
        QCOMPARE(unit.twainSelectSource(false, -1), -1); // no dialog without a manager
        unit.setTwainPixelType(0);
        QVERIFY(!unit.twainAcquire(true));
        QVERIFY(!unit.twainAcquire(false));
        // No operation reached the service, since every call above met the failed manager first.
        QCOMPARE(probe->calls, 0);

        // libsane is one session per process: a second live unit cannot start its own.
        auto first = startedUnit();
        QVERIFY(first);
        DeviceUnit second;
        QVERIFY(!second.twainInitialise());
        QCOMPARE(second.twainErrorText(), QStringLiteral("打开数据源管理失败。"));
        // Destroying the first unit frees the session for the next one.
        first.reset();
        DeviceUnit third; // released again once the first is gone
        QVERIFY(third.twainInitialise());
    }

    void pnmPagesArriveExactly_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("bmpBits");
        // Columns are channels, sample depth and expected BMP bits: line art stays 1-bit, grey
        // becomes 8-bit, colour becomes 24-bit.
        QTest::newRow("P4 line art") << 1 << 1 << 1;
        QTest::newRow("P5 grey") << 1 << 8 << 8;
        QTest::newRow("P6 colour") << 3 << 8 << 24;
    }
    void pnmPagesArriveExactly() {
        QFETCH(int, channels);
        QFETCH(int, depth);
        QFETCH(int, bmpBits);
        const int width = 37; // odd: every row needs padding
        const int height = 5;
        const Bytes pixels = patternPixels(width, height, channels, depth);
        const QString file = env_->path(QStringLiteral("page.pnm"));
        QVERIFY(dtk::testing::writePnm(file, width, height, channels, depth, pixels));

        auto service = openScanner(QStringLiteral("pnm:0"));
        QVERIFY(service);
        // The pnm backend scans whatever file its "filename" option names.
        service->scanner->scan({{QStringLiteral("filename"), file}});
        QVERIFY(service->seen.waitForOutcomes(1));
        QCOMPARE(service->seen.outcomes.at(0), ScanOutcome::Done);
        QCOMPARE(service->seen.pages.size(), 1);
        const Bytes bmp = service->seen.pages.at(0).bmp;
        QCOMPARE(service->seen.pages.at(0).width, width);
        QCOMPARE(service->seen.pages.at(0).height, height);
        QCOMPARE(int(bitsPerPixel(bmp)), bmpBits);
        const QImage image = decode(bmp);
        QCOMPARE(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                QCOMPARE(image.pixel(x, y), expectedPixel(pixels, width, channels, depth, x, y));
            }
        }
    }

    void testBackendFormatsBecomeBmpPages_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("threePass");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("bmpBits");
        QTest::addColumn<QRgb>("colour");
        const QRgb black = qRgb(0, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        // 16-bit grey is narrowed to an 8-bit page. Colour at any depth, and three separate colour
        // frames, all give 24-bit pages.
        QTest::newRow("grey 1 black") << "Gray" << 1 << false << "Solid black" << 1 << black;
        QTest::newRow("grey 1 white") << "Gray" << 1 << false << "Solid white" << 1 << white;
        QTest::newRow("grey 16 white") << "Gray" << 16 << false << "Solid white" << 8 << white;
        QTest::newRow("colour 8 white") << "Color" << 8 << false << "Solid white" << 24 << white;
        QTest::newRow("colour 16 white") << "Color" << 16 << false << "Solid white" << 24 << white;
        QTest::newRow("colour 1 white") << "Color" << 1 << false << "Solid white" << 24 << white;
        QTest::newRow("three frames") << "Color" << 8 << true << "Solid white" << 24 << white;
    }
    void testBackendFormatsBecomeBmpPages() {
        QFETCH(QString, mode);
        QFETCH(int, depth);
        QFETCH(bool, threePass);
        QFETCH(QString, picture);
        QFETCH(int, bmpBits);
        QFETCH(QRgb, colour);
        auto service = openScanner(QStringLiteral("test:0"));
        QVERIFY(service);
        // Order matters: three-pass only becomes settable in colour mode.
        service->scanner->scan({{"mode", mode},
                                {"depth", depth},
                                {"three-pass", threePass},
                                {"test-picture", picture},
                                {"source", "Flatbed"}});
        QVERIFY(service->seen.waitForOutcomes(1));
        QCOMPARE(service->seen.pages.size(), 1);
        const Recorder::Page& page = service->seen.pages.at(0);
        QCOMPARE(int(bitsPerPixel(page.bmp)), bmpBits);
        const QImage image = decode(page.bmp);
        QCOMPARE(image.width(), page.width);
        QCOMPARE(image.height(), page.height);
        // The backend's picture must be larger than 100 pixels each way, so the sampling grid
        // below covers many rows and columns.
        QVERIFY(image.width() > 100 && image.height() > 100);
        // Samples every 7th pixel in each direction instead of all of them.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                QCOMPARE(image.pixel(x, y), colour);
            }
        }
    }

    // The test backend makes its reader thread asynchronously cancellable and cancels it at
    // the end of every pass; cancelled inside malloc or free, that thread would deadlock the
    // scan. Its request is logged once per process, here or in an earlier scan.
    void backendReaderThreadsAreCancelledOnlyWhereTheyWait() {
        // Must hold before the scan runs; the log lines checked below come from that scan or an
        // earlier one.
        QVERIFY(backendCancellationIsDeferred());
        auto service = openScanner(QStringLiteral("test:0"));
        QVERIFY(service);
        service->scanner->scan({{"source", "Flatbed"}});
        QVERIFY(service->seen.waitForOutcomes(1));
        QCOMPARE(service->seen.outcomes.at(0), ScanOutcome::Done);
        QCOMPARE(service->seen.pages.size(), 1);
        const QStringList deferred =
            dtk::testing::ScannerLogRecorder::linesContaining(QStringLiteral("made deferred"));
        // Exactly one log line, and it must name the test backend's library.
        QCOMPARE(deferred.size(), 1);
        QVERIFY2(deferred.at(0).contains(QStringLiteral("/libsane-test.so")),
                 qPrintable(deferred.at(0)));
    }

    void aFeederScansUntilItIsEmptyAFlatbedOnce() {
        auto service = openScanner(QStringLiteral("test:0"));
        QVERIFY(service);
        // The test backend's feeder holds ten sheets.
        service->scanner->scan({{"source", "Automatic Document Feeder"}});
        QVERIFY(service->seen.waitForOutcomes(1, 20000));
        // Ten sheets give ten pages but only one outcome for the whole feed.
        QCOMPARE(service->seen.pages.size(), 10);
        QCOMPARE(service->seen.outcomes.at(0), ScanOutcome::Done);

        // The same open device then scans the flatbed once, adding exactly one page.
        service->scanner->scan({{"source", "Flatbed"}});
        QVERIFY(service->seen.waitForOutcomes(2));
        QCOMPARE(service->seen.pages.size(), 11);
    }

    void simulatedDeviceErrorsGiveNoPage_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<ScanOutcome>("outcome");
        QTest::newRow("jammed") << "status-jammed" << ScanOutcome::Jammed;
        QTest::newRow("no documents") << "status-nodocs" << ScanOutcome::NoDocuments;
        QTest::newRow("cover open") << "status-coveropen" << ScanOutcome::CoverOpen;
    }
    void simulatedDeviceErrorsGiveNoPage() {
        QFETCH(QString, option);
        QFETCH(ScanOutcome, outcome);
        const QString file = env_->path(QStringLiteral("error.pnm"));
        // An 8 × 8 mid-grey file, so a page would appear if the simulated error did not stop it.
        QVERIFY(dtk::testing::writePnm(file, 8, 8, 1, 8, Bytes(64, 0x80)));
        auto service = openScanner(QStringLiteral("pnm:1"));
        QVERIFY(service);
        service->scanner->scan({{"filename", file}, {option, true}});
        QVERIFY(service->seen.waitForOutcomes(1));
        QCOMPARE(service->seen.outcomes.at(0), outcome);
        // Gives a late, queued page time to arrive, so it would still be counted.
        QTest::qWait(50);
        QCOMPARE(service->seen.pages.size(), 0);
    }

    void aDeviceThatCannotBeOpenedScansNothing() {
        // test:99 matches no device, yet openScanner succeeds because it only waits for the source
        // list.
        auto service = openScanner(QStringLiteral("test:99"));
        QVERIFY(service);
        service->scanner->fetchOptions();
        service->scanner->scan({});
        QVERIFY(service->seen.waitForOutcomes(1));
        // Options still arrive exactly once, as an empty list, and the scan ends with NoDevice.
        QCOMPARE(service->seen.options.size(), 1);
        QVERIFY(service->seen.options.at(0).isEmpty());
        QCOMPARE(service->seen.outcomes.at(0), ScanOutcome::NoDevice);
        QCOMPARE(service->seen.pages.size(), 0);
    }

    // The dialog's values go to the device and stay for its next scans, also across
    // choosing another source and coming back; black and white overrides the mode each time.
    void dialogValuesStayAndBlackAndWhiteTurnsColourToGrey() {
        auto unit = startedUnit();
        QVERIFY(unit);
        QSignalSpy images(unit.get(), &DeviceUnit::imageAcquired);
        QSignalSpy ended(unit.get(), &DeviceUnit::acquisitionEnded);
        const int pnm = indexOf(*unit, "pnm:0");
        const int test = indexOf(*unit, "test:0");
        QVERIFY(pnm >= 0 && test >= 0);

        const QString file = env_->path(QStringLiteral("dialog.pnm"));
        const Bytes pixels = patternPixels(21, 9, 3, 8);
        QVERIFY(dtk::testing::writePnm(file, 21, 9, 3, 8, pixels));
        // twainSelectSource with false and an index returns 1 when that source is taken.
        QCOMPARE(unit->twainSelectSource(false, pnm), 1);
        unit->setTwainPixelType(0); // pnm has no mode: the file's colour stays
        QVERIFY(unit->twainAcquire(true));
        // While the first acquisition waits on its dialog, another one is refused.
        QVERIFY(!unit->twainAcquire(false)); // its dialog is still to come
        ScanOptionsDialog* dialog = nullptr;
        QVERIFY((dialog = dtk::test::waitForActiveTopLevel<ScanOptionsDialog>()) != nullptr);
        // Dialog widgets are named after the device options they set.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(name);
        name->setText(file);
        QTest::mouseClick(dialog->findChild<QPushButton*>("scanButton"), Qt::LeftButton);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(images.count(), 1);
        QCOMPARE(decode(images.at(0).at(0).value<Bytes>()).pixel(3, 4),
                 expectedPixel(pixels, 21, 3, 8, 3, 4));

        // Without the dialog, the scan reuses the file name set there, so the bytes must equal the
        // first page's.
        QVERIFY(unit->twainAcquire(false)); // the file name stays
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(images.count(), 2);
        QCOMPARE(images.at(1).at(0).value<Bytes>(), images.at(0).at(0).value<Bytes>());

        // Colour chosen in the test device's dialog...
        QCOMPARE(unit->twainSelectSource(false, test), 1);
        QVERIFY(unit->twainAcquire(true));
        QVERIFY((dialog = dtk::test::waitForActiveTopLevel<ScanOptionsDialog>()) != nullptr);
        auto* mode = dialog->findChild<QComboBox*>(QStringLiteral("mode"));
        QVERIFY(mode);
        mode->setCurrentText(QStringLiteral("彩色")); // sent to the device as "Color"
        QTest::mouseClick(dialog->findChild<QPushButton*>("scanButton"), Qt::LeftButton);
        QTRY_COMPARE(ended.count(), 3);
        QCOMPARE(images.count(), 3);
        // Colour mode gives a 24-bit page.
        QCOMPARE(int(bitsPerPixel(images.at(2).at(0).value<Bytes>())), 24);
        // ...until black and white is asked for: the test device has grey, not line art.
        unit->setTwainPixelType(0);
        QVERIFY(unit->twainAcquire(false));
        QTRY_COMPARE(ended.count(), 4);
        // Pixel type 0 switches the test device to grey, so the page drops to 8 bits.
        QCOMPARE(int(bitsPerPixel(images.at(3).at(0).value<Bytes>())), 8);

        QCOMPARE(unit->twainSelectSource(false, pnm), 1); // reopened: the file name is kept
        QVERIFY(unit->twainAcquire(false));
        QTRY_COMPARE(ended.count(), 5);
        QCOMPARE(images.count(), 5);
        // Coming back to pnm, the file name from its earlier dialog still applies, so the page is
        // byte-identical to the first.
        QCOMPARE(images.at(4).at(0).value<Bytes>(), images.at(0).at(0).value<Bytes>());
    }

    void cancellingTheDialogScansNothing() {
        auto unit = startedUnit();
        QVERIFY(unit);
        QSignalSpy images(unit.get(), &DeviceUnit::imageAcquired);
        QSignalSpy ended(unit.get(), &DeviceUnit::acquisitionEnded);
        QCOMPARE(unit->twainSelectSource(false, indexOf(*unit, "test:1")), 1);
        QVERIFY(unit->twainAcquire(true));
        ScanOptionsDialog* dialog = nullptr;
        QVERIFY((dialog = dtk::test::waitForActiveTopLevel<ScanOptionsDialog>()) != nullptr);
        // Cancelling ends the acquisition without any image.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!unit->isAcquiring());
        // Waits so that an image arriving after the end would still be counted.
        QTest::qWait(200);
        QCOMPARE(images.count(), 0);
    }

    void sourceSelectionDialogChoosesOrCancels() {
        auto unit = startedUnit();
        QVERIFY(unit);
        const int test1 = indexOf(*unit, "test:1");
        // Runs once the event loop turns inside twainSelectSource's dialog. The list row is taken
        // to match the source index found above.
        QTimer::singleShot(0, [&] {
            auto* chooser = visibleTopLevel<SourceSelectDialog>();
            QVERIFY(chooser);
            auto* list = chooser->findChild<QListWidget*>("sourceList");
            QCOMPARE(list->count(), 4);
            list->setCurrentRow(test1);
            chooser->accept();
        });
        QCOMPARE(unit->twainSelectSource(false, -1), 1);
        // The chosen source is the one whose settings the next scan shows.
        QVERIFY(unit->twainAcquire(true));
        ScanOptionsDialog* dialog = nullptr;
        QVERIFY((dialog = dtk::test::waitForActiveTopLevel<ScanOptionsDialog>()) != nullptr);
        // The scan dialog's title is the chosen source's name, proving test:1 was selected.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Noname frontend-tester (test:1)"));
        dialog->reject();
        QTRY_VERIFY(!unit->isAcquiring());

        QTimer::singleShot(0, [] {
            auto* chooser = visibleTopLevel<SourceSelectDialog>();
            QVERIFY(chooser);
            chooser->reject();
        });
        // Rejecting the chooser returns 2.
        QCOMPARE(unit->twainSelectSource(false, -1), 2);
        // An index past the last source returns -1.
        QCOMPARE(unit->twainSelectSource(false, 4), -1);
    }

    // Closing the window mid-scan: the unit goes away promptly, no page arrives afterwards,
    // and the device and session are released so that a new unit scans again.
    void destroyingTheUnitCancelsAScanInProgress() {
        auto service = openScanner(QStringLiteral("test:0"));
        QVERIFY(service);
        // A second Recorder on the same scanner, whose lists are read after the scanner is
        // destroyed.
        auto recorder = std::make_unique<Recorder>(service->scanner.get());
        // Each page of this feeder takes 200 ms to come: ten pages, two seconds.
        service->scanner->scan({{"source", "Automatic Document Feeder"},
                                {"read-delay", true},
                                {"read-delay-duration", 200000}});
        // Waits for the first page so that destruction lands mid-feed.
        QTRY_VERIFY_WITH_TIMEOUT(recorder->pages.size() >= 1, 10000);
        service->scanner.reset(); // returns only once the device is closed
        QTest::qWait(50);
        // Fewer than ten pages shows the feed stopped when the scanner went away.
        QVERIFY(recorder->pages.size() < 10);
        // Either no outcome arrived at all, or it was Cancelled.
        QVERIFY(recorder->outcomes.isEmpty() || recorder->outcomes.at(0) == ScanOutcome::Cancelled);

        // A fresh service opening the same device and scanning shows the device and session were
        // released.
        auto again = openScanner(QStringLiteral("test:0"));
        QVERIFY(again);
        again->scanner->scan({{"source", "Flatbed"}, {"read-delay", false}});
        QVERIFY(again->seen.waitForOutcomes(1));
        QCOMPARE(again->seen.pages.size(), 1);
    }
};

// Builds the application object the dialogs need and runs each private slot as a test, with the
// _data slots supplying rows.
QTEST_MAIN(SaneScannerTest)
#include "SaneScannerTest.moc"
