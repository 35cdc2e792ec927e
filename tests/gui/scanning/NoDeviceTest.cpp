// dtkscan on a machine without scanners, and with a source manager that will not start.
// A process of its own: libsane reads its configuration once per process.
#include "ScanWindowFixture.h"
#include "platform/scanner/Scanner.h"

#include <QGroupBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>

using namespace dtk;
using namespace dtk::testing;

namespace {

class DeadScanner : public scanner::Scanner {
  public:
    bool startManager() override { return false; }
    void openSource(const QString&) override {}
    void setBlackAndWhite() override {}
    void fetchOptions() override {}
    void scan(const QList<scanner::OptionSetting>&) override {}
    void cancel() override {}
};

} // namespace

class NoDeviceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SaneTestEnvironment> env_;

  private slots:
    void initTestCase() {
        env_ = std::make_unique<SaneTestEnvironment>(std::initializer_list<const char*>{});
        QVERIFY(env_->isValid());
    }

    void noDeviceGivesAnEmptyListAndNoMessage() {
        // Watched from before the window starts: the list may come while it is being shown.
        auto device = std::make_unique<scanner::DeviceUnit>();
        QSignalSpy discovered(device.get(), &scanner::DeviceUnit::sourcesDiscovered);
        ScanWindow w(std::move(device));
        QVERIFY(w.ready);
        QTRY_COMPARE_WITH_TIMEOUT(discovered.count(), 1, 10000);
        QCOMPARE(w.controls.sources->count(), 0);
        QCOMPARE(w.controls.sources->currentIndex(), -1);
        QVERIFY(w.dialogs.messages.isEmpty());

        // With nothing chosen both buttons bring the (empty) selection dialog, and nothing else.
        QSignalSpy images(w.controls.device, &scanner::DeviceUnit::imageAcquired);
        for (QPushButton* button : {w.controls.scanDirect, w.controls.scanWithUi}) {
            int listed = -1;
            QTimer::singleShot(0, [&] {
                auto* chooser = visibleTopLevel<scanner::SourceSelectDialog>();
                QVERIFY(chooser);
                listed = chooser->findChild<QListWidget*>(QStringLiteral("sourceList"))->count();
                chooser->reject();
            });
            button->click();
            QCOMPARE(listed, 0);
        }
        QTest::qWait(100);
        QVERIFY(!visibleTopLevel<scanner::ScanOptionsDialog>());
        QCOMPARE(images.count(), 0);
        QVERIFY(w.dialogs.messages.isEmpty());
    }

    void aManagerThatCannotStartIsReportedOnceThenStartUpGoesOn() {
        ScanWindow w(std::make_unique<scanner::DeviceUnit>(std::make_unique<DeadScanner>()));
        QVERIFY(w.ready);
        QCOMPARE(w.dialogs.messages, QStringList{QStringLiteral("打开数据源管理失败。")});
        // The rest of start-up ran: the key group's caption is rewritten.
        QVERIFY(w.window->findChild<QGroupBox*>(QStringLiteral("分组框1"))
                    ->title()
                    .startsWith(QStringLiteral("设置答案（共")));
        QCOMPARE(w.controls.sources->count(), 0);
        w.controls.scanDirect->click();
        w.controls.scanWithUi->click();
        QTest::qWait(100);
        QVERIFY(!visibleTopLevel<scanner::SourceSelectDialog>());
        QVERIFY(!visibleTopLevel<scanner::ScanOptionsDialog>());
        QCOMPARE(w.dialogs.messages.size(), 1);
    }
};

QTEST_MAIN(NoDeviceTest)
#include "NoDeviceTest.moc"
