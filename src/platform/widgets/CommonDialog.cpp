/*
 * Turns a bar-separated filter into Qt name filters by reading its parts two at a time, a name and
 * then the patterns that go with it.
 */
#include "platform/widgets/CommonDialog.h"

namespace dtk::widgets {

QStringList qtNameFilters(const QString& barFilter) {
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList filters;
    // The loop steps by pairs, and i + 1 < size drops a trailing name that has no pattern, so
    // "A|*.a|B" gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Empty parts are skipped, so "*.a;;*.b" gives two patterns.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // Qt matches "*" for every file; "*.*" would miss names without a dot.
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

} // namespace dtk::widgets
