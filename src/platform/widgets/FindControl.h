#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace dtk::widgets {

// The control of a loaded form with the given form name. A form without one of its controls
// is a build mistake, not a user's problem, so it stops the program at once.
template <typename T> T* findControl(QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) {
        throw std::logic_error("form control missing: " + name.toStdString());
    }
    return found;
}

} // namespace dtk::widgets
