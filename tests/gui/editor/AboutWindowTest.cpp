/*
 * Shows the about window twice from a plain shown main window. From inside its modal loop, each
 * time, the test checks its parent, fixed client size, tool-window flags, background colour and
 * its two labels, then closes it. Each opening must be a new modal window that is gone once
 * showAboutWindow returns.
 */
#include "shared/about/AboutWindow.h"

#include "ActiveWindows.h"

#include <QLabel>
#include <QtTest>

using namespace dtk;

class AboutWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void showsModallyAndAnewEachTime();
};

void AboutWindowTest::showsModallyAndAnewEachTime() {
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    QList<AboutWindow*> seen;
    for (int opening = 0; opening < 2; ++opening) {
        // Armed before showAboutWindow, which returns only when the window closes, so the timer
        // fires inside the window's modal loop.
        test::whenShown<AboutWindow>([&](AboutWindow* about) {
            QVERIFY(about != nullptr);
            seen << about;
            QCOMPARE(QApplication::activeModalWidget(), about);
            QCOMPARE(about->parentWidget(), &mainWindow);
            QVERIFY(about->windowTitle().isEmpty());
            // The client area of the 399 x 294 window.
            QCOMPARE(about->size(), QSize(393, 269));
            QCOMPARE(about->minimumSize(), about->maximumSize());
            const Qt::WindowFlags flags = about->windowFlags();
            QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(about->palette().color(QPalette::Window), QColor(0x80, 0xA0, 0x80));

            auto* banner = about->findChild<QLabel*>("图片框1");
            auto* version = about->findChild<QLabel*>("透明标签1");
            QVERIFY(banner && version);
            // The banner starts 8 pixels left of the client area and is wider than the window; its
            // pixmap, at 565 x 377, is larger still.
            QCOMPARE(banner->geometry(), QRect(-8, 0, 408, 272));
            QCOMPARE(banner->pixmap().size(), QSize(565, 377));
            QCOMPARE(version->geometry(), QRect(296, 72, 72, 56));
            QCOMPARE(version->text(), QString("版本 ver3.0"));
            QVERIFY(!version->autoFillBackground());
            // The version is drawn over the banner.
            QVERIFY(about->children().indexOf(version) > about->children().indexOf(banner));
            about->close();
        });
        showAboutWindow(&mainWindow);
        // One more window seen per opening proves the action ran once for each.
        QCOMPARE(seen.size(), opening + 1);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(test::visibleTopLevel<AboutWindow>() == nullptr);
    }
}

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
