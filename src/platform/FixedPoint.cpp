#include "platform/FixedPoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kelmo::platform {

std::string FormatFixed(double value, int decimals, int minWidth) {
  std::string digits;
  if (std::isnan(value)) {
    digits = "NaN";
  } else if (std::isinf(value)) {
    digits = value < 0 ? "-Inf" : "Inf";
  } else {
    // A zero is written without a sign: a negative discharge gives drawdowns of -0.0,
    // which are no negative values.
    if (value == 0) value = 0.0;
    // The largest double has 309 integer digits; the decimals asked for here are few.
    const int precision = std::clamp(decimals, 0, 20);
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    digits.assign(buffer, result.ptr);
  }
  const auto width = static_cast<std::size_t>(std::max(minWidth, 0));
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace kelmo::platform
