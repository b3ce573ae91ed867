#include "observations/TextObservations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::observations {
namespace {

constexpr double Minute = 1.0 / 1440;  // days
constexpr double Hour = 1.0 / 24;

bool AnyMessageHas(const ObservationsRead& read, const std::string& part) {
  for (const auto& message : read.Messages)
    if (message.find(part) != std::string::npos) return true;
  return false;
}

void ExpectPoints(const ObservationsRead& read, const std::vector<Observation>& expected) {
  ASSERT_FALSE(read.Failure) << *read.Failure;
  ASSERT_EQ(read.Series.size(), 1u);
  const auto& points = read.Series[0].Points;
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[i].Time, expected[i].Time, 1e-12 * std::abs(expected[i].Time));
    EXPECT_NEAR(points[i].Drawdown, expected[i].Drawdown, 1e-12);
  }
}

// Each form of file, with the observations worked out by hand from its rows.
TEST(TextObservations, EachFormGivesItsObservations) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<Observation> Expected;
    const char* Message;  // a part of some message line, or empty
  };
  const std::vector<Case> Cases = {
      {"csv in days and metres",
       "time,drawdown\n0.01,0.10\n0.02,0.15\n0.03,0.18\n0.04,0.20\n0.05,0.22\n0.06,0.23\n"
       "0.07,0.24\n0.08,0.25\n",
       {{0.01, 0.10},
        {0.02, 0.15},
        {0.03, 0.18},
        {0.04, 0.20},
        {0.05, 0.22},
        {0.06, 0.23},
        {0.07, 0.24},
        {0.08, 0.25}},
       ""},
      {"textbook: comment header, head change in minutes",
       "# pumping test, well 3\n# time (min), head (m)\n0.1 -0.040\n0.2 -0.080\n0.5 -0.150\n"
       "1 -0.210\n2 -0.290\n5 -0.400\n10 -0.470\n20 -0.550\n",
       {{0.1 * Minute, 0.040},
        {0.2 * Minute, 0.080},
        {0.5 * Minute, 0.150},
        {1 * Minute, 0.210},
        {2 * Minute, 0.290},
        {5 * Minute, 0.400},
        {10 * Minute, 0.470},
        {20 * Minute, 0.550}},
       "change of head"},
      {"no header: days and metres",
       "0.001 0.01\n0.002 0.02\n0.004 0.03\n0.008 0.04\n0.016 0.05\n0.032 0.06\n0.064 0.07\n"
       "0.128 0.08\n",
       {{0.001, 0.01},
        {0.002, 0.02},
        {0.004, 0.03},
        {0.008, 0.04},
        {0.016, 0.05},
        {0.032, 0.06},
        {0.064, 0.07},
        {0.128, 0.08}},
       ""},
      {"spreadsheet: semicolons, decimal commas, hours and centimetres, CR LF",
       "\xEF\xBB\xBFtime (h);drawdown (cm)\r\n0,5;12,5\r\n1;20\r\n1,5;24,25\r\n2;27\r\n"
       "3;31\r\n4;34\r\n5;36\r\n6;38\r\n",
       {{0.5 * Hour, 0.125},
        {1 * Hour, 0.20},
        {1.5 * Hour, 0.2425},
        {2 * Hour, 0.27},
        {3 * Hour, 0.31},
        {4 * Hour, 0.34},
        {5 * Hour, 0.36},
        {6 * Hour, 0.38}},
       ""},
      {"spreadsheet: tabs, decimal commas, seconds and millimetres",
       "t_s\ts_mm\n30\t1,5\n60\t3\n90\t4,5\n120\t6\n150\t7,5\n180\t9\n210\t10,5\n240\t12\n",
       {{30 / 86400.0, 0.0015},
        {60 / 86400.0, 0.003},
        {90 / 86400.0, 0.0045},
        {120 / 86400.0, 0.006},
        {150 / 86400.0, 0.0075},
        {180 / 86400.0, 0.009},
        {210 / 86400.0, 0.0105},
        {240 / 86400.0, 0.012}},
       ""},
      {"blank-separated decimal commas, feet",
       "time (d)  drawdown (ft)\n0,1 1\n0,2 2\n0,3 3\n0,4 4\n0,5 5\n0,6 6\n0,7 7\n0,8 8\n",
       {{0.1, 0.3048},
        {0.2, 0.6096},
        {0.3, 0.9144},
        {0.4, 1.2192},
        {0.5, 1.524},
        {0.6, 1.8288},
        {0.7, 2.1336},
        {0.8, 2.4384}},
       ""},
      {"logger, ISO dates, start and static level lines",
       "# start = 2024-05-01 10:00:00\n# static level = 12.5 m\ndatetime,level (m)\n"
       "2024-05-01 09:50:00,12.50\n2024-05-01 10:00:00,12.50\n2024-05-01 10:01:00,12.40\n"
       "2024-05-01 10:02:00,12.35\n2024-05-01 10:05:00,12.30\n2024-05-01 10:10:00,12.25\n"
       "2024-05-01 11:00:00,12.10\n2024-05-01 12:00:00,12.05\n2024-05-02 10:00:00,11.90\n"
       "2024-05-03 10:00:00,11.80\n",
       {{1 * Minute, 0.10},
        {2 * Minute, 0.15},
        {5 * Minute, 0.20},
        {10 * Minute, 0.25},
        {1 * Hour, 0.40},
        {2 * Hour, 0.45},
        {1.0, 0.60},
        {2.0, 0.70}},
       "2 readings at or before the start"},
      {"logger, day-first dates with points, static level from the start reading",
       "# Start = 01.05.2024 10:00:00\nDate/Time;Water level [cm]\n01.05.2024 10:00:00;1250\n"
       "01.05.2024 10:00:30;1245\n01.05.2024 10:01:00;1240\n01.05.2024 10:02:00;1236\n"
       "01.05.2024 10:04:00;1233\n01.05.2024 10:08:00;1230\n01.05.2024 10:16:00;1228\n"
       "01.05.2024 10:32:00;1226\n01.05.2024 11:04:00;1224\n",
       {{0.5 * Minute, 0.05},
        {1 * Minute, 0.10},
        {2 * Minute, 0.14},
        {4 * Minute, 0.17},
        {8 * Minute, 0.20},
        {16 * Minute, 0.22},
        {32 * Minute, 0.24},
        {64 * Minute, 0.26}},
       "static level 12.5 m"},
      {"logger, day-first with slashes and no seconds, no start line, over midnight",
       "timestamp;wl\n31/12/2023 23:58;20.00\n31/12/2023 23:59;19.90\n01/01/2024 00:00;19.85\n"
       "01/01/2024 00:02;19.80\n01/01/2024 00:06;19.75\n01/01/2024 00:14;19.70\n"
       "01/01/2024 00:30;19.65\n01/01/2024 01:02;19.60\n01/01/2024 02:06;19.55\n",
       {{1 * Minute, 0.10},
        {2 * Minute, 0.15},
        {4 * Minute, 0.20},
        {8 * Minute, 0.25},
        {16 * Minute, 0.30},
        {32 * Minute, 0.35},
        {64 * Minute, 0.40},
        {128 * Minute, 0.45}},
       "no start line"},
      {"logger, separate date and clock columns, depth to water",
       "# start = 2024-02-28 23:59:00\n# static level = 350 cm\nDate;Time;Depth (m);Temp\n"
       "28.02.2024;23:59:00;3.50;10.1\n29.02.2024;00:00:00;3.60;10.1\n"
       "29.02.2024;00:01:00;3.65;10.1\n29.02.2024;00:03:00;3.70;10.1\n"
       "29.02.2024;00:07:00;3.75;10.1\n29.02.2024;00:15:00;3.80;10.1\n"
       "29.02.2024;00:31:00;3.85;10.1\n29.02.2024;01:03:00;3.90;10.1\n"
       "01.03.2024;00:00:00;4.00;10.1\n",
       {{1 * Minute, 0.10},
        {2 * Minute, 0.15},
        {4 * Minute, 0.20},
        {8 * Minute, 0.25},
        {16 * Minute, 0.30},
        {32 * Minute, 0.35},
        {64 * Minute, 0.40},
        {1 + Minute, 0.50}},
       ""},
      {"blank-separated logger rows under a one-name date header",
       "timestamp level\n2024-05-01 10:00:00 5.0\n2024-05-01 10:00:06 4.9\n"
       "2024-05-01 10:00:12 4.8\n2024-05-01 10:00:18 4.7\n2024-05-01 10:00:24 4.6\n"
       "2024-05-01 10:00:30 4.5\n2024-05-01 10:00:36 4.4\n2024-05-01 10:00:42 4.3\n"
       "2024-05-01T10:00:48 4.2\n",
       {{0.1 * Minute, 0.1},
        {0.2 * Minute, 0.2},
        {0.3 * Minute, 0.3},
        {0.4 * Minute, 0.4},
        {0.5 * Minute, 0.5},
        {0.6 * Minute, 0.6},
        {0.7 * Minute, 0.7},
        {0.8 * Minute, 0.8}},
       ""},
      {"head above 0 is a level: static from the reading at time 0",
       "time (min), head (m)\n0 30.0\n1 29.9\n2 29.8\n3 29.7\n4 29.6\n5 29.5\n6 29.4\n"
       "7 29.3\n8 29.2\n",
       {{1 * Minute, 0.1},
        {2 * Minute, 0.2},
        {3 * Minute, 0.3},
        {4 * Minute, 0.4},
        {5 * Minute, 0.5},
        {6 * Minute, 0.6},
        {7 * Minute, 0.7},
        {8 * Minute, 0.8}},
       "static level 30 m"},
      {"head change column, quoted CSV fields with decimal commas",
       "\"Elapsed time (min)\",\"dh (m)\"\n\"1\",\"-0,1\"\n\"2\",\"-0,2\"\n\"3\",\"-0,3\"\n"
       "\"4\",\"-0,4\"\n\"5\",\"-0,5\"\n\"6\",\"-0,6\"\n\"7\",\"-0,7\"\n\"8\",\"+0,8\"\n",
       {{1 * Minute, 0.1},
        {2 * Minute, 0.2},
        {3 * Minute, 0.3},
        {4 * Minute, 0.4},
        {5 * Minute, 0.5},
        {6 * Minute, 0.6},
        {7 * Minute, 0.7},
        {8 * Minute, -0.8}},
       ""},
      // Written as the drawdown table export writes it: 12-wide fields, 6 decimals, CR LF.
      {"the program's own curve table",
       "Time (days), Drawdown (m)\r\n    0.000694,    0.000000\r\n    0.000826,    0.001234\r\n"
       "    0.000982,    0.004567\r\n    0.001168,    0.010000\r\n    0.001389,    0.020000\r\n"
       "    0.001652,    0.030000\r\n    0.001964,    0.040000\r\n   12.000000, 1234567.500000\r\n",
       {{0.000694, 0},
        {0.000826, 0.001234},
        {0.000982, 0.004567},
        {0.001168, 0.01},
        {0.001389, 0.02},
        {0.001652, 0.03},
        {0.001964, 0.04},
        {12, 1234567.5}},
       ""},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(c.Text);
    ExpectPoints(read, c.Expected);
    if (*c.Message) {
      EXPECT_TRUE(AnyMessageHas(read, c.Message)) << "no message with: " << c.Message;
    }
    for (const auto& message : read.Messages) EXPECT_LT(message.size(), 78u) << message;
  }
}

std::string EightRows() { return "1 0.1\n2 0.2\n3 0.3\n4 0.4\n5 0.5\n6 0.6\n7 0.7\n8 0.8\n"; }

TEST(TextObservations, CommentLinesGiveDischargeRateAndDistance) {
  struct Case {
    const char* Comments;
    std::optional<double> DischRate;  // m3/day
    std::optional<double> Distance;   // m
  };
  const Case Cases[] = {
      {"", std::nullopt, std::nullopt},
      {"# Q = 788 m3/d\n# r = 30 m\n", 788, 30},
      {"#q=788\n#R=30\n", 788, 30},
      {"# Q = 10 m3/h\n# r = 100 ft\n", 240, 30.48},
      {"#  Q =2,5 l/s\n", 216, std::nullopt},  // 2.5 l/s * 86400 s / 1000 l
      {"# Discharge rate = 1 m3/s\n# distance = 250 cm\n", 86400, 2.5},
      {"# Q = 5 gallons\n# r = far\n", std::nullopt, std::nullopt},
      // Beyond the double range once the unit is applied: not a rate at all.
      {"# Q = 1e308 m3/s\n", std::nullopt, std::nullopt},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Comments);
    const auto read = ReadTextObservations(std::string(c.Comments) + EightRows());
    ASSERT_FALSE(read.Failure) << *read.Failure;
    ASSERT_EQ(read.Series.size(), 1u);
    const auto& series = read.Series[0];
    ASSERT_EQ(series.DischRate.has_value(), c.DischRate.has_value());
    if (c.DischRate) {
      EXPECT_NEAR(*series.DischRate, *c.DischRate, 1e-9 * *c.DischRate);
    }
    ASSERT_EQ(series.Distance.has_value(), c.Distance.has_value());
    if (c.Distance) {
      EXPECT_NEAR(*series.Distance, *c.Distance, 1e-12 * *c.Distance);
    }
  }
}

TEST(TextObservations, BadRowsAreSkippedWithTheirLineNumbers) {
  const std::string text =
      "time;drawdown\n"  // line 1
      "1;0,1\n2;abc\n3;\n4\n5;nan\n6;inf\n2,5;0,2\n7;0,3\n8;1e999\n9;0,4\n10;0,5\n"
      "11;0,6\n12;0,7\n13;0,8\n14;0,9\n";
  const auto read = ReadTextObservations(text);
  ASSERT_FALSE(read.Failure) << *read.Failure;
  const std::vector<std::string> Expected = {
      "line 3: 'abc' is not a number",        "line 4: a value is missing",
      "line 5: a value is missing",           "line 6: 'nan' is not a finite number",
      "line 7: 'inf' is not a finite number", "and 1 more row skipped"};
  EXPECT_EQ(read.Messages, Expected);
  ASSERT_EQ(read.Series.size(), 1u);
  std::vector<double> times;
  for (const auto& point : read.Series[0].Points) times.push_back(point.Time);
  EXPECT_EQ(times, (std::vector<double>{1, 2.5, 7, 9, 10, 11, 12, 13, 14}));
}

// Blank-separated headers keep a bracketed unit with the name before it, a quoted name
// and an empty quoted one included.
TEST(TextObservations, BlankHeaderKeepsUnitsWithTheirNames) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<Observation> Expected;
  };
  const std::string Rows = "1 250\n2 240\n3 230\n4 220\n5 210\n6 200\n7 190\n8 180\n";
  const std::vector<Case> Cases = {
      {"a quoted name and its unit",
       "# static level = 3 m\ntime (min) \"water level\" (cm)\n" + Rows,
       {{1 * Minute, 0.5},
        {2 * Minute, 0.6},
        {3 * Minute, 0.7},
        {4 * Minute, 0.8},
        {5 * Minute, 0.9},
        {6 * Minute, 1.0},
        {7 * Minute, 1.1},
        {8 * Minute, 1.2}}},
      {"an empty quoted name and a unit",
       "time \"\" (m) s\n1 9 0.1\n2 9 0.2\n3 9 0.3\n4 9 0.4\n"
       "5 9 0.5\n6 9 0.6\n7 9 0.7\n8 9 0.8\n",
       {{1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.4}, {5, 0.5}, {6, 0.6}, {7, 0.7}, {8, 0.8}}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    ExpectPoints(ReadTextObservations(c.Text), c.Expected);
  }
}

TEST(TextObservations, TimeGoingBackwardsIsSkipped) {
  const auto read = ReadTextObservations("1 0.1\n2 0.2\n1.5 0.3\n" + EightRows());
  ASSERT_FALSE(read.Failure);
  EXPECT_TRUE(AnyMessageHas(read, "line 3: the time goes backwards"));
}

TEST(TextObservations, TooFewUsableRowsIsAFailureWithItsReason) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Failure;
  };
  const std::vector<Case> Cases = {
      {"five rows", "1 0.1\n2 0.2\n3 0.3\n4 0.4\n5 0.5\n", "only 5 usable rows (8 needed)"},
      {"empty", "", "only 0 usable rows (8 needed)"},
      {"comments only", "# Q = 100\n\n# nothing\n", "only 0 usable rows (8 needed)"},
      {"distance table", "Distance (m), Drawdown (m)\r\n    1.000000,    0.500000\r\n",
       "a table against distance: observations need times"},
      {"no value column", "time;temperature\n1;10\n",
       "line 1: no drawdown, head or level column in the header"},
      {"unknown time unit", "time (weeks),s\n1,1\n", "line 1: unknown unit 'weeks' of time"},
      {"level without a static level",
       "time (min);level (m)\n1;5\n2;4\n3;3\n4;2\n5;1\n6;0\n7;-1\n8;-2\n",
       "no static level: add '# static level = ...' or a reading at the start"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(c.Text);
    ASSERT_TRUE(read.Failure);
    EXPECT_EQ(*read.Failure, c.Failure);
    EXPECT_TRUE(read.Series.empty());
  }
}

TEST(TextObservations, MessagesFitOneScreenLine) {
  std::string text = "# Q = " + std::string(200, 'x') + "\n# start = " + std::string(300, '9') +
                     "\ntime (" + std::string(100, 'u') + "),s\n";
  for (int i = 0; i < 3; ++i) {
    const auto read = ReadTextObservations(text);
    for (const auto& message : read.Messages) EXPECT_LT(message.size(), 78u) << message;
    if (read.Failure) {
      EXPECT_LT(read.Failure->size(), 78u) << *read.Failure;
    }
    text = std::string(150, 'w') + " " + std::string(150, 'z') + "\n" + EightRows() +
           std::string(500, '7') + "\xff" + std::string(500, 'q') + "\n";
  }
}

TEST(TextObservations, LooksLikeTextFromTheBytes) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Text;
  };
  std::string displayFile(26 * 3, '\0');
  displayFile[26 + 1] = 1;
  const std::vector<Case> Cases = {
      {"csv", "time,drawdown\n1,2\n", true},
      {"CR LF and tabs", "a\tb\r\nc\r\n", true},
      {"byte-order mark", "\xEF\xBB\xBFtime\n", true},
      {"UTF-8 degree and superscript",
       "T (\xC2\xB0"
       "C), Q (m\xC2\xB3/d) \xE2\x82\xAC \xF0\x9F\x98\x80\n",
       true},
      {"empty", "", false},
      {"only a byte-order mark", "\xEF\xBB\xBF", false},
      {"a display file", displayFile, false},
      {"NUL", std::string("1 2\0\n", 5), false},
      {"bell", "1 2\a\n", false},
      {"DEL", "1 2\x7f\n", false},
      // CR alone ends the lines of old Mac exports, in a file with no LF at all.
      {"CR line ends", "1 2\r3 4\r", true},
      {"CR at the end", "1 2\r", true},
      {"lone CR beside LF line ends", "1 2\r3 4\n", false},
      {"Latin-1 degree",
       "T (\xB0"
       "C)\n",
       false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut sequence", "ab\xE2\x82", false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LooksLikeText(c.Bytes), c.Text);
  }
}

}  // namespace
}  // namespace kelmo::observations
