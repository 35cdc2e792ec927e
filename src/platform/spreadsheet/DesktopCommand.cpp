/*
 * Resolves a command line from the environment or a default into an absolute program plus leading
 * arguments, then launches it detached with a file path appended.
 */
#include "platform/spreadsheet/DesktopCommand.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace dtk::desktop {

std::optional<DesktopCommand> findDesktopCommand(const char* envName,
                                                 const QString& defaultCommand) {
    QString line = qEnvironmentVariable(envName).trimmed();
    if (line.isEmpty()) {
        line = defaultCommand;
    }
    // The line is split on spaces and quotes with no shell involved, and a blank line yields no
    // words.
    QStringList words = QProcess::splitCommand(line);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    QString program = words.takeFirst();
    // A name containing '/' is checked as a path, and relative paths become absolute. A bare name
    // is searched for on PATH.
    if (program.contains('/')) {
        const QFileInfo info(program);
        if (!info.isFile() || !info.isExecutable()) {
            return std::nullopt;
        }
        program = info.absoluteFilePath();
    } else {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty()) {
            return std::nullopt;
        }
    }
    // The words after the program become arguments placed before the file.
    return DesktopCommand{program, words};
}

bool startDetached(const DesktopCommand& command, const QString& filePath) {
    QStringList arguments = command.arguments;
    // The file path always goes last, e.g. "xdg-open" plus path.
    arguments << filePath;
    return QProcess::startDetached(command.program, arguments);
}

} // namespace dtk::desktop
