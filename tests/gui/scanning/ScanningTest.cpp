// Scanning in the whole dtkscan window through SANE's pnm and test backends.
#include "ScanWindowFixture.h"
#include "ScannerLogRecorder.h"
#include "SheetGenerator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>

using namespace dtk;
using namespace dtk::testing;
using dtk::scanner::ScanOptionsDialog;

Q_DECLARE_METATYPE(dtk::Bytes)

namespace {

// A generated 40-question sheet as the binary grey PNM a scanner's grey mode would give.
bool writeSheet(const QString& path, const std::string& exam, bool leftLine = true) {
    SheetSpec spec;
    spec.exam = marksFromExam(exam);
    spec.answers = marksFromAnswers({"A", "B", "C", "D", "AB"});
    spec.leftLine = leftLine;
    const picture::DecodedPicture sheet = drawSheet(spec);
    Bytes grey(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = sheet.bgr[3 * i + 1];
    }
    return writePnm(path, sheet.width, sheet.height, 1, 8, grey);
}

void pressScan(ScanOptionsDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("scanButton")),
                      Qt::LeftButton);
}

// The text of the form label beside a field of the options dialog, as the user reads it.
QString labelBeside(QWidget* field) {
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    auto* label = form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
    return label && label->isVisible() ? label->text() : QString();
}

QStringList itemTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

QStringList examNumbers(QTreeWidget* list) {
    QStringList numbers;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        numbers << list->topLevelItem(i)->text(0);
    }
    return numbers;
}

} // namespace

class ScanningTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SaneTestEnvironment> env_;

    std::unique_ptr<ScanWindow> startedWindow() {
        auto w = std::make_unique<ScanWindow>();
        if (!w->ready ||
            !QTest::qWaitFor([&] { return w->controls.sources->count() == 4; }, 10000)) {
            return nullptr;
        }
        return w;
    }

  private slots:
    void initTestCase() {
        qRegisterMetaType<dtk::Bytes>();
        ScannerLogRecorder::start();
        env_ = std::make_unique<SaneTestEnvironment>(
            std::initializer_list<const char*>{"pnm", "test"});
        QVERIFY(env_->isValid());
    }

    void sourcesAreListedWithTheFirstShown() {
        auto w = startedWindow();
        QVERIFY(w);
        QCOMPARE(w->controls.sources->currentIndex(), 0);
        QVERIFY(w->controls.sources->currentText().endsWith("(test:0)"));
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    // The file name set in the source's dialog is kept: "直接扫描" scans the same file again,
    // now holding another sheet.
    void scannedSheetsAreGradedAndStored() {
        auto w = startedWindow();
        QVERIFY(w);
        QVERIFY(w->chooseSource("pnm:0"));
        w->controls.autoGrade->click();
        QVERIFY(w->controls.autoGrade->isChecked());
        QSignalSpy images(w->controls.device, &scanner::DeviceUnit::imageAcquired);
        const QString file = env_->path(QStringLiteral("sheet.pnm"));
        QVERIFY(writeSheet(file, "1234"));

        w->controls.scanWithUi->click();
        ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(name);
        name->setText(file);
        pressScan(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(w->c().resultsList->topLevelItemCount(), 1, 20000);
        QCOMPARE(images.count(), 1);
        QCOMPARE(examNumbers(w->c().resultsList), QStringList{"1234"});
        QCOMPARE(w->c().gradingState->text(), QStringLiteral("批阅成功"));
        // "另存" would save the page exactly as the event delivered it.
        QCOMPARE(w->globals->sourceImage, images.at(0).at(0).value<Bytes>());
        QCOMPARE(w->globals->sourceImage[28], 8); // grey: 8 bits per pixel

        QVERIFY(writeSheet(file, "5678"));
        w->controls.scanDirect->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->c().resultsList->topLevelItemCount(), 2, 20000);
        QCOMPARE(images.count(), 2);
        QVERIFY(examNumbers(w->c().resultsList).contains("5678"));
        QVERIFY(!visibleTopLevel<ScanOptionsDialog>());
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    // The source's dialog shows the backends' own Chinese titles, tips, groups and values,
    // whatever the desktop's language (this test runs with LANGUAGE=de); the device still receives
    // its own value names, and a text the backends leave untranslated is shown as it comes.
    void theOptionsDialogSpeaksTheBackendsChinese() {
        auto w = startedWindow();
        QVERIFY(w);
        QVERIFY(w->chooseSource("test:0"));
        QSignalSpy ended(w->controls.device, &scanner::DeviceUnit::acquisitionEnded);
        w->controls.scanWithUi->click();
        ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
        QVERIFY(dialog);

        auto* mode = dialog->findChild<QComboBox*>(QStringLiteral("mode"));
        QVERIFY(mode && mode->isVisible());
        QCOMPARE(labelBeside(mode), QStringLiteral("扫描模式"));
        QCOMPARE(mode->toolTip(), QStringLiteral("选择扫描模式 (例如线稿、单色、彩色)。"));
        QCOMPARE(itemTexts(mode), (QStringList{"灰阶", "彩色"}));
        QCOMPARE(mode->currentText(), QStringLiteral("灰阶")); // black and white asked for
        auto* resolution = dialog->findChild<QWidget*>(QStringLiteral("resolution"));
        QVERIFY(resolution);
        QCOMPARE(labelBeside(resolution), QStringLiteral("扫描分辨率 (dpi)"));
        QCOMPARE(dialog->findChild<QCheckBox*>(QStringLiteral("read-delay"))->text(),
                 QStringLiteral("读取延迟"));
        QStringList groups;
        for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
            groups << group->title();
        }
        QVERIFY2(groups.contains("特殊选项") && groups.contains("尺寸"),
                 qPrintable(groups.join(u'|')));
        // Translated where the catalogue has the value, as the device names it where not.
        auto* status = dialog->findChild<QComboBox*>(QStringLiteral("read-return-value"));
        QVERIFY(status);
        QCOMPARE(labelBeside(status), QStringLiteral("sane_read 的返回数值"));
        QCOMPARE(status->itemText(0), QStringLiteral("默认"));
        QVERIFY(itemTexts(status).contains("SANE_STATUS_JAMMED"));

        mode->setCurrentIndex(mode->findText(QStringLiteral("彩色")));
        dialog->findChild<QCheckBox*>(QStringLiteral("enable-test-options"))->setChecked(true);
        pressScan(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QVERIFY(!w->globals->sourceImage.empty());
        QCOMPARE(w->globals->sourceImage[28], 24); // the device scanned in "Color"

        // The test options now offered have titles the catalogue does not translate.
        w->controls.scanWithUi->click();
        dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
        QVERIFY(dialog);
        auto* plain = dialog->findChild<QSpinBox*>(QStringLiteral("int"));
        QVERIFY(plain && plain->isVisible());
        QCOMPARE(labelBeside(plain), QStringLiteral("(1/7) Int"));
        QCOMPARE(labelBeside(dialog->findChild<QWidget*>(QStringLiteral("fixed"))),
                 QStringLiteral("(1/3) 固定"));
        dialog->reject();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 10000);
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    void aFeederBatchRaisesOneEventPerPage() {
        auto w = startedWindow();
        QVERIFY(w);
        QVERIFY(w->chooseSource("test:1"));
        QSignalSpy images(w->controls.device, &scanner::DeviceUnit::imageAcquired);
        QSignalSpy ended(w->controls.device, &scanner::DeviceUnit::acquisitionEnded);
        w->controls.scanWithUi->click();
        ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
        QVERIFY(dialog);
        auto* source = dialog->findChild<QComboBox*>(QStringLiteral("source"));
        QVERIFY(source);
        source->setCurrentText(QStringLiteral("自动输稿器"));
        pressScan(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        QCOMPARE(images.count(), 10); // the test backend's feeder holds ten sheets
        QCOMPARE(w->c().resultsList->topLevelItemCount(), 0); // auto-grade is off
        QVERIFY(!w->globals->currentSheetImage.empty());
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    // With both boxes ticked every success asks for the next sheet (through the source's
    // dialog) until a sheet fails; the failing one starts no scan.
    void autoScanGoesOnUntilASheetFails() {
        auto w = startedWindow();
        QVERIFY(w);
        QVERIFY(w->chooseSource("pnm:1"));
        w->controls.autoGrade->click();
        w->controls.autoScan->click();
        QVERIFY(w->controls.autoScan->isChecked());
        struct Sheet {
            const char* exam;
            bool good;
        };
        const Sheet sheets[] = {{"1111", true}, {"2222", true}, {"3333", false}};
        w->controls.scanWithUi->click();
        int n = 0;
        for (const Sheet& s : sheets) {
            const QString file = env_->path(QStringLiteral("auto%1.pnm").arg(n++));
            QVERIFY(writeSheet(file, s.exam, s.good));
            ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
            QVERIFY2(dialog, s.exam);
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
            pressScan(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(!visibleTopLevel<ScanOptionsDialog>(), 5000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(w->c().gradingState->text(), QStringLiteral("批阅失败"), 20000);
        QCOMPARE(examNumbers(w->c().resultsList), (QStringList{"1111", "2222"}));
        QTest::qWait(300);
        QVERIFY(!visibleTopLevel<ScanOptionsDialog>());
        QVERIFY(!w->controls.device->isAcquiring());
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    void simulatedDeviceErrorsBringNoPage() {
        auto w = startedWindow();
        QVERIFY(w);
        QVERIFY(w->chooseSource("pnm:0"));
        w->controls.autoGrade->click();
        const QString file = env_->path(QStringLiteral("error.pnm"));
        QVERIFY(writeSheet(file, "9999"));
        QSignalSpy images(w->controls.device, &scanner::DeviceUnit::imageAcquired);
        QSignalSpy ended(w->controls.device, &scanner::DeviceUnit::acquisitionEnded);
        const QStringList errors{"status-jammed", "status-nodocs", "status-coveropen"};
        for (const QString& error : errors) {
            w->controls.scanWithUi->click();
            ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
            QVERIFY(dialog);
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
            for (const QString& other : errors) {
                auto* box = dialog->findChild<QCheckBox*>(other);
                QVERIFY2(box, qPrintable(other));
                box->setChecked(other == error);
            }
            const int before = static_cast<int>(ended.count());
            pressScan(dialog);
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(ended.count()), before + 1, 10000);
        }
        QTest::qWait(100);
        QCOMPARE(images.count(), 0);
        QVERIFY(w->globals->sourceImage.empty());
        QCOMPARE(w->c().resultsList->topLevelItemCount(), 0);
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    // Closing the window in the middle of a feeder batch: it closes at once, the device is
    // released, and a new window scans again. The test backend's reader threads, cancelled
    // at the end of each page and by the close, got deferred cancellation (logged once).
    void closingTheWindowCancelsAScan() {
        {
            auto w = startedWindow();
            QVERIFY(w);
            QVERIFY(w->chooseSource("test:0"));
            QSignalSpy images(w->controls.device, &scanner::DeviceUnit::imageAcquired);
            QSignalSpy ended(w->controls.device, &scanner::DeviceUnit::acquisitionEnded);
            // The delay's length is offered only once the delay is on: two rounds.
            w->controls.scanWithUi->click();
            ScanOptionsDialog* dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
            QVERIFY(dialog);
            dialog->findChild<QCheckBox*>(QStringLiteral("read-delay"))->setChecked(true);
            pressScan(dialog);
            QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
            w->controls.scanWithUi->click();
            dialog = test::waitForActiveTopLevel<ScanOptionsDialog>();
            QVERIFY(dialog);
            auto* delay = dialog->findChild<QSpinBox*>(QStringLiteral("read-delay-duration"));
            QVERIFY(delay);
            delay->setValue(200000); // 200 ms a page: ten pages take two seconds
            dialog->findChild<QComboBox*>(QStringLiteral("source"))
                ->setCurrentText(QStringLiteral("自动输稿器"));
            pressScan(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(images.count() >= 2, 10000);
            QVERIFY(w->controls.device->isAcquiring());
            w->window->close();
            w.reset();
            QVERIFY(images.count() < 11);
        }
        auto again = startedWindow();
        QVERIFY(again);
        QVERIFY(again->chooseSource("test:0"));
        QSignalSpy images(again->controls.device, &scanner::DeviceUnit::imageAcquired);
        again->controls.scanDirect->click();
        QTRY_COMPARE_WITH_TIMEOUT(images.count(), 1, 10000);
        const QStringList deferred =
            ScannerLogRecorder::linesContaining(QStringLiteral("made deferred"));
        QCOMPARE(deferred.size(), 1);
        QVERIFY2(deferred.at(0).contains(QStringLiteral("/libsane-test.so")),
                 qPrintable(deferred.at(0)));
    }
};

QTEST_MAIN(ScanningTest)
#include "ScanningTest.moc"
