#include "observations/DateTime.h"

namespace kelmo::observations {

namespace {

std::string_view Trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `digits` decimal digits at text[at]; advances at.
std::optional<unsigned> Digits(std::string_view text, std::size_t& at, std::size_t digits) {
  if (text.size() - at < digits) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  at += digits;
  return value;
}

// One or two digits (day-first dates write 1.5.2024 as well as 01.05.2024).
std::optional<unsigned> OneOrTwoDigits(std::string_view text, std::size_t& at) {
  if (at < text.size() && IsDigit(text[at]) && at + 1 < text.size() && IsDigit(text[at + 1]))
    return Digits(text, at, 2);
  return Digits(text, at, 1);
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

constexpr unsigned DaysInMonth(unsigned year, unsigned month) {
  constexpr unsigned Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

// The date at the start of text; at is left after it.
std::optional<double> DatePart(std::string_view text, std::size_t& at) {
  unsigned year = 0, month = 0, day = 0;
  if (text.size() >= 5 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) &&
      IsDigit(text[3]) && text[4] == '-') {
    const auto y = Digits(text, at, 4);
    if (!y || !Expect(text, at, '-')) return std::nullopt;
    const auto m = Digits(text, at, 2);
    if (!m || !Expect(text, at, '-')) return std::nullopt;
    const auto d = Digits(text, at, 2);
    if (!d) return std::nullopt;
    year = *y, month = *m, day = *d;
  } else {
    const auto d = OneOrTwoDigits(text, at);
    if (!d || at >= text.size()) return std::nullopt;
    const char separator = text[at];
    if (separator != '.' && separator != '/') return std::nullopt;
    ++at;
    const auto m = OneOrTwoDigits(text, at);
    if (!m || !Expect(text, at, separator)) return std::nullopt;
    const auto y = Digits(text, at, 4);
    if (!y) return std::nullopt;
    year = *y, month = *m, day = *d;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return static_cast<double>(DaysFromCivil(year, month, day)) * 86400.0;
}

// HH:MM[:SS[.fff]] filling the rest of text.
std::optional<double> TimePart(std::string_view text) {
  std::size_t at = 0;
  const auto h = OneOrTwoDigits(text, at);
  if (!h || !Expect(text, at, ':')) return std::nullopt;
  const auto m = Digits(text, at, 2);
  if (!m) return std::nullopt;
  double seconds = 0;
  if (at < text.size()) {
    if (!Expect(text, at, ':')) return std::nullopt;
    const auto s = Digits(text, at, 2);
    if (!s) return std::nullopt;
    seconds = *s;
    if (at < text.size()) {
      if (text[at] != '.' && text[at] != ',') return std::nullopt;
      ++at;
      if (at == text.size()) return std::nullopt;
      double scale = 0.1;
      for (; at < text.size(); ++at, scale *= 0.1) {
        if (!IsDigit(text[at]) || scale < 1e-9) return std::nullopt;
        seconds += (text[at] - '0') * scale;
      }
    }
  }
  if (*h > 23 || *m > 59 || seconds >= 60) return std::nullopt;
  return *h * 3600.0 + *m * 60.0 + seconds;
}

}  // namespace

std::optional<double> ParseDate(std::string_view text) {
  text = Trim(text);
  std::size_t at = 0;
  const auto date = DatePart(text, at);
  if (!date || at != text.size()) return std::nullopt;
  return date;
}

std::optional<double> ParseTimeOfDay(std::string_view text) { return TimePart(Trim(text)); }

std::optional<double> ParseDateTime(std::string_view text) {
  text = Trim(text);
  std::size_t at = 0;
  const auto date = DatePart(text, at);
  if (!date) return std::nullopt;
  if (at == text.size()) return date;
  if (text[at] == 'T') {
    ++at;
  } else {
    const auto begin = at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at == begin) return std::nullopt;
  }
  const auto time = TimePart(text.substr(at));
  if (!time) return std::nullopt;
  return *date + *time;
}

}  // namespace kelmo::observations
