#include "observations/TextFields.h"

#include <charconv>
#include <cmath>

#include "observations/TextNumbers.h"

namespace kelmo::observations {

namespace {

constexpr std::size_t WidestQuote = 20;
constexpr std::size_t WidestName = 40;

bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

std::string_view Trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

namespace {

// NormalName, given up as soon as the name has more than most characters.
std::optional<std::string> Normalize(std::string_view text, std::size_t most) {
  std::string out;
  for (char c : Trim(text)) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_' || c == '-' || c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
    // Runs of blanks are one, so at most one blank at the end is dropped below.
    if (out.size() > most + 1) return std::nullopt;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > most) return std::nullopt;
  return out;
}

}  // namespace

std::string NormalName(std::string_view text) { return *Normalize(text, std::string::npos - 1); }

std::optional<std::string> ShortNormalName(std::string_view text, std::size_t most) {
  return Normalize(text, most);
}

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, WidestName)) out += IsPrintable(c) ? c : '?';
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "'";
  for (const char c : text.substr(0, WidestQuote)) out += IsPrintable(c) ? c : '?';
  if (text.size() > WidestQuote) out += "...";
  return out + "'";
}

std::string Number(double value) {
  char buffer[32];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Line(std::size_t number) { return "line " + std::to_string(number) + ": "; }

std::optional<Quantity> ReadQuantity(std::string_view text) {
  text = Trim(text);
  const auto end = text.find_first_not_of("0123456789+-.,eE");
  const auto value = ParseNumber(text.substr(0, end));
  // ParseNumber reads "nan" and "inf"; neither is a value to keep.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return Quantity{*value,
                  end == std::string_view::npos ? std::string_view() : Trim(text.substr(end))};
}

std::optional<double> ReadInUnits(std::string_view text,
                                  std::optional<double> (*unitFactor)(std::string_view)) {
  const auto quantity = ReadQuantity(text);
  if (!quantity) return std::nullopt;
  const auto factor =
      quantity->Unit.empty() ? std::optional<double>(1.0) : unitFactor(quantity->Unit);
  if (!factor) return std::nullopt;
  return quantity->Value * *factor;
}

}  // namespace kelmo::observations
