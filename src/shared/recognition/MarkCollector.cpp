#include "shared/recognition/MarkCollector.h"

namespace dtk::recognition {

void MarkCollector::addFilled(std::string_view symbol, int darkCount) {
    if (markCount_ == 0) {
        text_ = symbol;
        bestDarkness_ = darkCount;
        markCount_ = 1;
        return;
    }
    ++markCount_;
    if (!correction_) {
        text_ += symbol;
        return;
    }
    // Strictly darker only: on a tie the earlier box stays.
    if (darkCount > bestDarkness_) {
        text_ = symbol;
        bestDarkness_ = darkCount;
    }
}

} // namespace dtk::recognition
