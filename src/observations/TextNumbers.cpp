#include "observations/TextNumbers.h"

#include <charconv>

namespace kelmo::observations {

std::optional<double> ParseNumber(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  // from_chars takes no leading plus sign.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  const auto comma = text.find(',');
  if (comma != std::string_view::npos) {
    // A decimal comma: one comma, no point, a digit on each side of it.
    constexpr std::size_t Longest = 64;
    if (text.size() >= Longest || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos || comma == 0 || comma + 1 == text.size())
      return std::nullopt;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(text[comma - 1]) || !digit(text[comma + 1])) return std::nullopt;
    char buffer[Longest];
    text.copy(buffer, text.size());
    buffer[comma] = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + text.size(), value);
    if (error != std::errc() || end != buffer + text.size()) return std::nullopt;
    return value;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace kelmo::observations
