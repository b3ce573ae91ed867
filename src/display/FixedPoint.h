#pragma once
// Fixed-point number texts for the screen: right-aligned, padded with leading spaces to a
// least width and never cut, however many digits the value has.

#include <string>

namespace kelmo::display {

// v with the given decimals (0: no decimal point) in at least minWidth characters.
std::string FormatFixed(double v, int decimals, int minWidth);

}  // namespace kelmo::display
