#pragma once

namespace dtk::recognition {

// Which sheet layout the window's radio buttons select; None when neither is checked.
enum class LayoutMode { None, Forty, SeventyFive };

} // namespace dtk::recognition
