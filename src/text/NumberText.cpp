#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelmo::text {

namespace {

std::string NonFinite(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string ShortestText(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) value = 0.0;
  char buffer[32];  // the shortest form of any double has at most 24 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string SignificantText(double value, int digits) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, std::clamp(digits, 1, 17));
  return std::string(buffer, result.ptr);
}

}  // namespace kelmo::text
