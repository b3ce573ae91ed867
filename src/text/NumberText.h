#pragma once
// Numbers as text, independent of the locale: the shortest text that reads back to the
// same double (for files another program reads), and a value to a number of significant
// digits (for messages and the band).

#include <string>

namespace kelmo::text {

// The shortest decimal text that reads back to exactly value ("0.1", "20", "1e-05");
// "nan", "inf" or "-inf" for a non-finite value. A zero is written without its sign.
std::string ShortestText(double value);

// value to at most `digits` significant digits, trailing zeros dropped, in fixed or
// exponent form whichever is shorter, as printf's %.Ng writes it ("1.257e+03", "0.25").
std::string SignificantText(double value, int digits);

}  // namespace kelmo::text
