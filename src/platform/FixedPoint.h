#pragma once
// Fixed-point text of a real, as the screen, the tables and the report write numbers.

#include <string>

namespace kelmo::platform {

// value with exactly `decimals` digits after the point, right-aligned (space padded)
// in at least minWidth characters; a value that needs more takes more, never cut.
// Independent of the locale. A non-finite value is written "NaN", "Inf" or "-Inf",
// padded the same way, so the columns of a table stay aligned.
std::string FormatFixed(double value, int decimals, int minWidth);

}  // namespace kelmo::platform
