/*
 * Checks, on the X11 platform, what the window manager is told about the program's windows by
 * reading their native properties straight from the X server through xcb. Small helpers intern an
 * atom by name and fetch a property of a widget's native window into a Property. A Property keeps
 * the raw bytes and reads them as text, as 32-bit numbers or as a list of atom names. Each test
 * sets up the program folder and a running main window, brings up the window in question, and
 * compares its type, owner, title, size hints and Motif hints with the expected values. The About
 * and record editor windows run their own modal loop, so their checks run from whenShown inside
 * that loop, which also closes the window.
 */
#include "ActiveWindows.h"
#include "PictureWindow.h"
#include "shared/about/AboutWindow.h"
#include "shared/editor/RecordEditorWindow.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

using namespace dtk;
using namespace dtk::testing;

namespace {

// The X connection that Qt's xcb platform already holds; every request in this file goes over it,
// so initTestCase first makes sure the platform is xcb.
xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// With only_if_exists set to 0, an unknown name is created rather than answered with NONE, so NONE
// comes back only when the reply itself fails. xcb allocates the reply with malloc, so it is freed
// with free, which also takes nullptr.
xcb_atom_t atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection(),
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The reverse of atom(): asks the server for an atom's name, or returns an empty string when the
// request fails. The name in the reply has no terminating null, so its length is taken from the
// reply.
QString atomName(xcb_atom_t atom) {
    auto* reply =
        xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), atom), nullptr);
    QString name;
    if (reply != nullptr) {
        name = QString::fromLatin1(xcb_get_atom_name_name(reply),
                                   xcb_get_atom_name_name_length(reply));
    }
    std::free(reply);
    return name;
}

// A property of a window's native window as the window manager reads it.
struct Property {
    // True when the server reports a type other than NONE, which is how X marks an unset property;
    // a property that is set but empty has exists true and no bytes.
    bool exists = false;
    QByteArray bytes;

    QString text() const { return QString::fromUtf8(bytes); }
    // Copies the index-th 4-byte item with memcpy, so the alignment of the buffer does not matter;
    // returns 0 when the bytes run short, e.g. index 8 needs at least 36 bytes.
    quint32 number(int index) const {
        quint32 value = 0;
        if (bytes.size() >= 4 * (index + 1)) {
            std::memcpy(&value, bytes.constData() + 4 * index, 4);
        }
        return value;
    }
    // Reads the value as a list of atoms, one per whole 4-byte item; a trailing partial item is
    // dropped.
    QStringList atomNames() const {
        QStringList names;
        for (int i = 0; i < bytes.size() / 4; ++i) {
            names << atomName(number(i));
        }
        return names;
    }
};

// Reads at most 1024 32-bit units (4096 bytes) of the property, of any type, without deleting it;
// winId() gives the widget a native window if it has none yet.
Property nativeProperty(const QWidget& window, const char* name) {
    auto* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, static_cast<xcb_window_t>(window.winId()), atom(name),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    Property found;
    if (reply != nullptr && reply->type != XCB_ATOM_NONE) {
        found.exists = true;
        found.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return found;
}

// The owner the window manager keeps a window with (above it, out of the taskbar).
WId transientFor(const QWidget& window) {
    // 0 when the property is absent, because number() returns 0 when there are no bytes.
    return nativeProperty(window, "WM_TRANSIENT_FOR").number(0);
}

} // namespace

class WindowsOnX11Test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void mainWindowsAreNormalFixedTopLevelWindows();
    void aboutWindowHasNoTitleAndBelongsToItsMainWindow();
    void recordEditorBelongsToItsMainWindow();
};

void WindowsOnX11Test::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void WindowsOnX11Test::mainWindowsAreNormalFixedTopLevelWindows() {
    ProgramFolder folder;
    RunningWindow scan;
    PictureWindow picture;
    // Client sizes the two main windows must have exactly; the same sizes must also appear as both
    // the minimum and the maximum size hint.
    const std::pair<QWidget*, QSize> windows[] = {{scan.window.get(), QSize(1051, 688)},
                                                  {picture.window.get(), QSize(1028, 688)}};
    for (const auto& [window, client] : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A normal window tied to no other: desktops list it in the taskbar and Alt+Tab.
        QCOMPARE(nativeProperty(*window, "_NET_WM_WINDOW_TYPE").atomNames(),
                 QStringList{"_NET_WM_WINDOW_TYPE_NORMAL"});
        QVERIFY(!nativeProperty(*window, "WM_TRANSIENT_FOR").exists);
        QCOMPARE(nativeProperty(*window, "_NET_WM_NAME").text(), window->windowTitle());

        // Fixed size: the window manager is told the least and the most size are the same.
        const Property hints = nativeProperty(*window, "WM_NORMAL_HINTS");
        constexpr quint32 kMinSize = 1u << 4;
        constexpr quint32 kMaxSize = 1u << 5;
        // WM_NORMAL_HINTS flags: bit 4 marks the minimum size as set and bit 5 the maximum size;
        // both must be on, or the window manager ignores those fields.
        QCOMPARE(hints.number(0) & (kMinSize | kMaxSize), kMinSize | kMaxSize);
        // After the flags come four legacy position and size items, so items 5 and 6 are the
        // minimum width and height and items 7 and 8 the maximum.
        QCOMPARE(QSize(int(hints.number(5)), int(hints.number(6))), client);
        QCOMPARE(QSize(int(hints.number(7)), int(hints.number(8))), client);
        QCOMPARE(window->size(), client);

        // Close box but no minimise or maximise, as function and as button; bit 0 would
        // turn the lists into exclusions.
        const Property motif = nativeProperty(*window, "_MOTIF_WM_HINTS");
        // Bits 0 and 1 of the Motif flags mark the functions and decorations fields as valid;
        // without them the window manager ignores those fields.
        QCOMPARE(motif.number(0) & 3u, 3u);
        constexpr quint32 kAll = 1, kFuncMinimise = 8, kFuncMaximise = 16, kFuncClose = 32;
        QCOMPARE(motif.number(1) & (kAll | kFuncMinimise | kFuncMaximise | kFuncClose), kFuncClose);
        constexpr quint32 kDecorMinimise = 32, kDecorMaximise = 64;
        QCOMPARE(motif.number(2) & (kAll | kDecorMinimise | kDecorMaximise), 0u);

        // Centred on the screen.
        const QPoint offCentre =
            window->geometry().center() - window->screen()->availableGeometry().center();
        // Up to 2 pixels of rounding are allowed: centring an odd size within an even area, or the
        // reverse, can land one pixel off on each axis.
        QVERIFY(offCentre.manhattanLength() <= 2);
    }
}

void WindowsOnX11Test::aboutWindowHasNoTitleAndBelongsToItsMainWindow() {
    ProgramFolder folder;
    RunningWindow w;

    // mouseClick returns only after the About window's modal loop ends, so seen is read after the
    // callback has run or given up.
    bool seen = false;
    test::whenShown<AboutWindow>([&](AboutWindow* about) {
        // whenShown passes nullptr when no active About window appeared within 5 s; this check
        // then fails the test.
        QVERIFY(about != nullptr);
        seen = true;
        // Closed also when a check fails, so the modal loop ends.
        const auto closeIt = qScopeGuard([about] { about->close(); });
        // No title text: neither the program's name nor anything else in its title bar.
        QVERIFY(nativeProperty(*about, "_NET_WM_NAME").text().isEmpty());
        QVERIFY(nativeProperty(*about, "WM_NAME").text().isEmpty());
        // Being transient for the main window keeps the About window above that window and out of
        // the taskbar.
        QCOMPARE(transientFor(*about), w.window->winId());
        QCOMPARE(about->size(), QSize(393, 269));
    });
    // whenShown is armed before the click because the click does not return until the About window
    // closes.
    QTest::mouseClick(w.find<QPushButton>("按钮7"), Qt::LeftButton);
    QVERIFY(seen);
}

void WindowsOnX11Test::recordEditorBelongsToItsMainWindow() {
    ProgramFolder folder;
    // Seeds one stored result, so the results list has a first row for the clicks below.
    folder.seedResult("0567", "92", "01. A√ ");
    RunningWindow w;
    QTreeWidget& list = *w.ctx().controls.resultsList;
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    // 10 px in from the row's left edge, at its vertical centre, which is inside the row's first
    // column.
    const QPoint at(row.left() + 10, row.center().y());

    bool seen = false;
    test::whenShown<RecordEditorWindow>([&](RecordEditorWindow* editor) {
        QVERIFY(editor != nullptr);
        seen = true;
        // reject() closes the dialog as cancelled, so nothing is saved from this check.
        const auto closeIt = qScopeGuard([editor] { editor->reject(); });
        QCOMPARE(nativeProperty(*editor, "_NET_WM_NAME").text(), QStringLiteral("记录编辑修改"));
        QCOMPARE(transientFor(*editor), w.window->winId());
        // The client area of the 479 x 510 window.
        QCOMPARE(editor->size(), QSize(473, 485));
    });
    // A single click first selects the row, then the double click opens the editor; the callback
    // armed above checks the editor and closes it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QVERIFY(seen);
}

QTEST_MAIN(WindowsOnX11Test)
#include "WindowsOnX11Test.moc"
