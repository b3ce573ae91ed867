#include "observations/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kelmo::observations {
namespace {

// Seconds since 1970 by the standard library's calendar, the independent reference.
double Reference(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, double ss = 0) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{y}, month{m}, std::chrono::day{d}};
  return static_cast<double>(day.time_since_epoch().count()) * 86400.0 + hh * 3600.0 + mm * 60.0 +
         ss;
}

TEST(DateTime, LoggerFormsAgreeWithTheStandardCalendar) {
  struct Case {
    const char* Text;
    double Seconds;
  };
  const Case Cases[] = {
      {"2024-05-01 10:15:00", Reference(2024, 5, 1, 10, 15)},
      {"01.05.2024 10:15:00", Reference(2024, 5, 1, 10, 15)},
      {"01/05/2024 10:15", Reference(2024, 5, 1, 10, 15)},
      {"1.5.2024 9:05", Reference(2024, 5, 1, 9, 5)},
      {"2024-05-01T23:59:59.25", Reference(2024, 5, 1, 23, 59, 59.25)},
      {"  2024-02-29  ", Reference(2024, 2, 29)},
      {"2000-02-29 00:00", Reference(2000, 2, 29)},
      {"1970-01-01", 0},
      {"0001-01-01", Reference(1, 1, 1)},
      {"9999-12-31 23:59:59", Reference(9999, 12, 31, 23, 59, 59)},
      {"31/12/1899 12:00", Reference(1899, 12, 31, 12)},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    const auto seconds = ParseDateTime(c.Text);
    ASSERT_TRUE(seconds);
    EXPECT_DOUBLE_EQ(*seconds, c.Seconds);
  }
}

TEST(DateTime, InvalidDatesAndTimesAreRefused) {
  const char* const Cases[] = {
      "",
      "2023-02-29",
      "1900-02-29",
      "2024-13-01",
      "2024-00-10",
      "2024-04-31",
      "32.01.2024",
      "01.05.24",
      "0000-01-01",
      "2024-05-01 24:00",
      "2024-05-01 10:60",
      "2024-05-01 10:00:60",
      "2024-05-01 10",
      "2024-05-01 10:00:",
      "2024-05-01x10:00",
      "01.05/2024",
      "2024-5-1",
      "2024-05-01 10:00:00.",
      "12.5",
      "01.05.2024 10:00:00 Z",
  };
  for (const auto* text : Cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseDateTime(text));
  }
}

TEST(DateTime, DateAloneAndClockTimeAlone) {
  EXPECT_EQ(ParseDate("29.02.2024"), Reference(2024, 2, 29));
  EXPECT_FALSE(ParseDate("29.02.2024 10:00"));
  EXPECT_EQ(ParseTimeOfDay("10:15:30"), 10 * 3600.0 + 15 * 60 + 30);
  EXPECT_EQ(ParseTimeOfDay("0:00"), 0.0);
  EXPECT_FALSE(ParseTimeOfDay("10"));
  EXPECT_FALSE(ParseTimeOfDay("2024-05-01"));
}

}  // namespace
}  // namespace kelmo::observations
