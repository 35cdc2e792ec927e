/*
 * Keeps a top-level window's native X11 title empty by rewriting its title properties each time
 * the window is shown. keepWindowTitleEmpty attaches an EmptyTitleKeeper to the window. The keeper
 * filters the window's Show events and calls emptyNativeTitle, which goes through the
 * application's XCB connection. Without an X11 native interface the function returns and nothing
 * changes.
 */
#include "platform/widgets/EmptyWindowTitle.h"

#include "platform/widgets/WatchedWidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace dtk::widgets {

namespace {

// only_if_exists is 0, so the server creates the atom if it is missing. With no reply the result
// is XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Empties the EWMH title (UTF-8, what window managers show) and the ICCCM one.
void emptyNativeTitle(const QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if it does not exist yet.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    // _NET_WM_NAME is emptied only when both of its atoms resolved. WM_NAME uses predefined atoms
    // and is always written.
    if (netWmName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE) {
        // A zero-length replace leaves the property present but empty.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8String, 8, 0,
                            nullptr);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    // The flush sends the requests to the server now instead of leaving them in XCB's buffer.
    xcb_flush(connection);
}

// Qt writes the title when it creates the native window, before the window is shown.
class EmptyTitleKeeper : public QObject {
  public:
    explicit EmptyTitleKeeper(QWidget& window)
        : QObject(&window), window_(window), windowWatch_(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only Show events of a widget that is a window act; a child widget's Show does nothing.
        if (windowWatch_.isWhole(watched) && event->type() == QEvent::Show && window_.isWindow()) {
            emptyNativeTitle(window_);
        }
        // The event is never consumed.
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    WatchedWidget windowWatch_;
};

} // namespace

void keepWindowTitleEmpty(QWidget& window) {
    // The keeper is a child of the window, so Qt deletes it together with the window.
    new EmptyTitleKeeper(window);
}

} // namespace dtk::widgets
