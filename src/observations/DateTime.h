#pragma once
// Calendar dates and clock times as data loggers write them, to seconds on one scale
// (seconds since 1970-01-01 00:00:00, proleptic Gregorian calendar, no time zone).
//
// Dates: ISO 2024-05-01, day first 01.05.2024 and 01/05/2024 (never month first).
// Times of day: HH:MM or HH:MM:SS with optional decimals of the second, 00:00 to 23:59:59.
// A date and time are separated by blanks or an ISO "T". Years 1 to 9999.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmo::observations {

// Days from 1970-01-01 to the given date; the caller checks the date is valid.
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Days-from-civil by eras of 400 years (H. Hinnant, "chrono-compatible low-level date
  // algorithms"): the year is taken to start on 1 March so that the leap day comes last.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// A date alone (midnight), in seconds; nullopt when text is not exactly a valid date.
std::optional<double> ParseDate(std::string_view text);

// A time of day alone, in seconds after midnight.
std::optional<double> ParseTimeOfDay(std::string_view text);

// A date with an optional time of day, in seconds.
std::optional<double> ParseDateTime(std::string_view text);

}  // namespace kelmo::observations
