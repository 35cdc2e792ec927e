#include "platform/scanner/ScanPolicy.h"

namespace dtk::scanner {

std::optional<QString> chooseBlackAndWhiteMode(const QStringList& modes) {
    // Backends name line art differently; these are the names in use for one bit per pixel.
    static const QStringList lineArtNames{
        "lineart", "line art", "binary", "black & white", "black and white", "bw", "monochrome"};
    for (const QString& mode : modes) {
        if (lineArtNames.contains(mode.trimmed().toLower())) {
            return mode;
        }
    }
    for (const QString& mode : modes) {
        const QString m = mode.toLower();
        if (m.contains(u"gray") || m.contains(u"grey")) {
            return mode;
        }
    }
    return std::nullopt;
}

bool isFeederSource(const QString& source) {
    const QString s = source.toLower();
    return s.contains(u"feeder") || s.contains(u"adf") || s.contains(u"automatic") ||
           s.contains(u"duplex");
}

} // namespace dtk::scanner
