#pragma once
// Numbers in text files, read the same whatever the locale.

#include <optional>
#include <string_view>

namespace kelmo::observations {

// A decimal number filling all of text (blanks around it allowed): an optional sign,
// digits with a decimal point or one decimal comma ("0,125"), an optional exponent.
// "nan" and "inf" are read as such, so the caller can say why it rejects them.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace kelmo::observations
