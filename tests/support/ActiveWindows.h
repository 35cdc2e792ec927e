#pragma once

// Helpers for driving our windows from a test as the user does. Qt gives the keyboard focus
// (and sends focus events) only to widgets of the active window, so a test clicks, types or
// moves the focus into a window only once that window is active.

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace dtk::test {

template <typename Window> Window* visibleTopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget);
            window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Shows a top-level window and waits until it is active; false when it never became so.
[[nodiscard]] inline bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// For a fixture that opens its window as it is made, where QVERIFY cannot return: the running
// test fails when the window never became active.
inline void showActiveInFixture(QWidget& window) {
    if (showActive(window)) {
        return;
    }
    if (QTest::currentTestFunction() != nullptr) {
        QTest::qFail("the window never became active", __FILE__, __LINE__);
    } else {
        qWarning("the window never became active");
    }
}

// Waits (up to 10 s) for a visible Window that is the active window: one the program opens
// by itself, such as a modeless dialog. nullptr when none came.
template <typename Window> Window* waitForActiveTopLevel() {
    Window* window = nullptr;
    const bool active = QTest::qWaitFor(
        [&] {
            window = visibleTopLevel<Window>();
            return window != nullptr && window->isActiveWindow();
        },
        10000);
    return active ? window : nullptr;
}

// Calls action(window) from the event loop once a visible Window is the active window
// (polling every 10 ms for up to 5 s): the way into a modal window, whose own loop runs
// until it closes. action gets nullptr when none came or it never became active; a window
// that stayed inactive is closed, so that its loop ends and the test fails instead of hanging.
template <typename Window>
void whenShown(std::function<void(Window*)> action,
               QDeadlineTimer deadline = QDeadlineTimer(5000)) {
    QTimer::singleShot(10, [action, deadline] {
        Window* window = visibleTopLevel<Window>();
        if (window != nullptr && window->isActiveWindow()) {
            action(window);
        } else if (deadline.hasExpired()) {
            if (window != nullptr) {
                window->close();
            }
            action(nullptr);
        } else {
            whenShown<Window>(action, deadline);
        }
    });
}

// What a message box showed, once it was answered with OK.
struct ShownMessage {
    bool shown = false;
    QString title;
    QString text;
};

// Arms an answer for the next message box: records it and presses its OK button.
inline void answerNextMessageBox(ShownMessage& into) {
    whenShown<QMessageBox>([&into](QMessageBox* box) {
        if (box == nullptr) {
            return;
        }
        into.shown = true;
        into.title = box->windowTitle();
        into.text = box->text();
        box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                                : box->accept();
    });
}

} // namespace dtk::test
