#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dtk::scanner {

// The scan mode that stands for "black and white" on a device with these modes:
// its line-art mode where it has one, else its grey mode; nothing when it has neither,
// so the device keeps its current mode.
std::optional<QString> chooseBlackAndWhiteMode(const QStringList& modes);

// Whether a value of the device's "source" option feeds sheets one after another,
// so that a scan goes on page after page until the device reports it is empty.
bool isFeederSource(const QString& source);

} // namespace dtk::scanner
