#pragma once

// Helpers for driving modal windows from a test: the action runs from the modal window's
// own event loop, once a visible top-level widget of the wanted type has appeared.

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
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

// Calls action(window) once a visible Window shows up (polling every 10 ms for up to 5 s);
// action gets nullptr when none came.
template <typename Window>
void whenShown(std::function<void(Window*)> action,
               QDeadlineTimer deadline = QDeadlineTimer(5000)) {
    QTimer::singleShot(10, [action, deadline] {
        if (Window* window = visibleTopLevel<Window>()) {
            action(window);
        } else if (deadline.hasExpired()) {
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
