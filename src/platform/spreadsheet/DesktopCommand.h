#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dtk::desktop {

// A desktop program that opens a file: the program and the arguments that go before
// the file's path.
struct DesktopCommand {
    QString program;
    QStringList arguments;
};

// The command named by the environment variable envName (split like a command line,
// never run through a shell), or defaultCommand when the variable is unset or empty.
// Gives nothing when the program cannot be found or is not executable.
std::optional<DesktopCommand> findDesktopCommand(const char* envName,
                                                 const QString& defaultCommand = "xdg-open");

// Starts command on filePath as a process of its own and does not wait for it. False
// when the process could not be started.
bool startDetached(const DesktopCommand& command, const QString& filePath);

} // namespace dtk::desktop
