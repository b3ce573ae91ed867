#include "display/FixedPoint.h"

#include <cstdio>

namespace kelmo::display {

std::string FormatFixed(double v, int decimals, int minWidth) {
  // Measure first: 1e300 with no decimals takes 301 characters.
  const int length = std::snprintf(nullptr, 0, "%*.*f", minWidth, decimals, v);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%*.*f", minWidth, decimals, v);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace kelmo::display
