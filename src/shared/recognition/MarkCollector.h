#pragma once

#include <string>
#include <string_view>

namespace dtk::recognition {

// Collects the filled boxes of one question (or one exam-number column) in box order.
// With correction on only the darkest filled box is kept, the earliest on a tie; with it off
// every filled box's symbol is appended.
class MarkCollector {
  public:
    explicit MarkCollector(bool correction) : correction_(correction) {}

    void addFilled(std::string_view symbol, int darkCount);

    bool empty() const { return markCount_ == 0; }
    const std::string& text() const { return text_; }

  private:
    bool correction_;
    std::string text_;
    int markCount_ = 0;
    int bestDarkness_ = 0;
};

} // namespace dtk::recognition
