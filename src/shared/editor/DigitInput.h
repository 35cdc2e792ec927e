#pragma once

class QLineEdit;

namespace dtk {

// Gives the exam-number box its input: the digits 0 to 9 only, typed or pasted, kept exactly
// as they stand, leading zeros included ("0567" is another student than "567"). Leaving the
// box changes nothing, so a text set by the program, "????" included, stays as given until
// the user edits it.
void giveDigitInput(QLineEdit& box);

} // namespace dtk
