#pragma once

#include <cstddef>

namespace dtk::testing {

// Bytes held through malloc (and so operator new) right now, and the most held since the
// last resetPeak(); counts the picture libraries' own allocations too.
std::size_t heldBytes();
std::size_t peakBytes();
void resetPeak();

} // namespace dtk::testing
