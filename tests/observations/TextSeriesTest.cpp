#include "observations/TextObservations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::observations {
namespace {

constexpr double Minute = 1.0 / 1440;  // days

struct Expected {
  std::string Name;
  std::optional<double> Distance;  // m
  std::vector<Observation> Points;
};

// The observations of a well of known truth: time i * step, drawdown i * rise.
std::vector<Observation> Line(int count, double step, double rise) {
  std::vector<Observation> points;
  for (int i = 1; i <= count; ++i) points.push_back({i * step, i * rise});
  return points;
}

// One row per point, the wells' rows interleaved in turn: "time,drawdown,<tag>".
std::string Interleaved(const std::vector<std::string>& tags,
                        const std::vector<std::vector<Observation>>& wells, char separator = ',') {
  std::string text;
  char row[96];
  for (std::size_t i = 0;; ++i) {
    bool any = false;
    for (std::size_t w = 0; w < wells.size(); ++w) {
      if (i >= wells[w].size()) continue;
      any = true;
      std::snprintf(row, sizeof row, "%.17g%c%.17g%c%s\n", wells[w][i].Time, separator,
                    wells[w][i].Drawdown, separator, tags[w].c_str());
      text += row;
    }
    if (!any) return text;
  }
}

bool AnyMessageHas(const ObservationsRead& read, const std::string& part) {
  for (const auto& message : read.Messages)
    if (message.find(part) != std::string::npos) return true;
  return false;
}

void ExpectSeries(const ObservationsRead& read, const std::vector<Expected>& expected) {
  ASSERT_FALSE(read.Failure) << *read.Failure;
  ASSERT_EQ(read.Series.size(), expected.size());
  for (std::size_t s = 0; s < expected.size(); ++s) {
    SCOPED_TRACE(expected[s].Name);
    const auto& series = read.Series[s];
    EXPECT_EQ(series.Name, expected[s].Name);
    ASSERT_EQ(series.Distance.has_value(), expected[s].Distance.has_value());
    if (expected[s].Distance) {
      EXPECT_NEAR(*series.Distance, *expected[s].Distance, 1e-12 * *expected[s].Distance);
    }
    ASSERT_EQ(series.Points.size(), expected[s].Points.size());
    for (std::size_t i = 0; i < series.Points.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(series.Points[i].Time, expected[s].Points[i].Time,
                  1e-12 * expected[s].Points[i].Time);
      EXPECT_NEAR(series.Points[i].Drawdown, expected[s].Points[i].Drawdown, 1e-12);
    }
  }
}

// Each way a file names its wells, with the series worked out from the rows.
TEST(TextSeries, EachWellIsASeriesOfItsOwn) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<Expected> Series;
  };
  const auto a = Line(8, 1, 0.3), b = Line(8, 1.5, 0.2), c = Line(9, 2, 0.1);
  const std::vector<Case> Cases = {
      {"time, drawdown and r, three wells interleaved",
       "time,drawdown,r\n" + Interleaved({"10", "30", "100"}, {a, b, c}),
       {{"r = 10 m", 10, a}, {"r = 30 m", 30, b}, {"r = 100 m", 100, c}}},
      {"r in feet, one distance written two ways",
       "time,drawdown,r [ft]\n" + Interleaved({"100", "50"}, {a, b}) + "9,1,1e2\n",
       {{"r = 30.48 m", 30.48, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], {9, 1}}},
        {"r = 15.24 m", 15.24, b}}},
      {"a well column, distances from comment lines",
       "# Q = 788 m3/d\n# r_P1 = 30 m\n# r_obs-2 = 1000 cm\ntime,drawdown,well\n" +
           Interleaved({"P1", "OBS_2", "P3"}, {a, b, c}),
       {{"P1", 30, a}, {"OBS_2", 10, b}, {"P3", std::nullopt, c}}},
      {"a well column and a distance column",
       "time;drawdown;well;distance (m)\n" + Interleaved({"W1;12.5", "7;40"}, {a, b}, ';'),
       {{"W1", 12.5, a}, {"7", 40, b}}},
      {"numbered wells: first appearance decides the order",
       "well,time (min),drawdown (m)\n" +
           [] {
             std::string rows;
             for (int i = 1; i <= 8; ++i)
               rows += "2," + std::to_string(i) + ",0." + std::to_string(i) + "\n1," +
                       std::to_string(i) + "," + std::to_string(i) + "\n";
             return rows;
           }(),
       {{"2", std::nullopt, Line(8, Minute, 0.1)}, {"1", std::nullopt, Line(8, Minute, 1)}}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(c.Text);
    ExpectSeries(read, c.Series);
    for (const auto& message : read.Messages) EXPECT_LT(message.size(), 78u) << message;
  }
}

TEST(TextSeries, DischargeRateAppliesToEveryWell) {
  const auto read = ReadTextObservations("# Q = 10 m3/h\ntime,s,well\n" +
                                         Interleaved({"A", "B"}, {Line(8, 1, 1), Line(8, 2, 1)}));
  ASSERT_FALSE(read.Failure) << *read.Failure;
  ASSERT_EQ(read.Series.size(), 2u);
  for (const auto& series : read.Series) {
    SCOPED_TRACE(series.Name);
    ASSERT_TRUE(series.DischRate);
    EXPECT_NEAR(*series.DischRate, 240, 1e-9);
  }
}

TEST(TextSeries, FileDistanceLineServesOnlyAFileOfOneWell) {
  struct Case {
    const char* Name;
    std::vector<std::string> Wells;
    std::optional<double> Distance;
    const char* Message;
  };
  const Case Cases[] = {
      {"one well", {"P1"}, 30, ""},
      {"two wells",
       {"P1", "P2"},
       std::nullopt,
       "distance line left out: the file has several wells"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(
        "# r = 30 m\ntime,s,well\n" +
        Interleaved(c.Wells, std::vector<std::vector<Observation>>(c.Wells.size(), Line(8, 1, 1))));
    ASSERT_FALSE(read.Failure) << *read.Failure;
    ASSERT_EQ(read.Series.size(), c.Wells.size());
    for (const auto& series : read.Series) {
      ASSERT_EQ(series.Distance.has_value(), c.Distance.has_value());
      if (c.Distance) {
        EXPECT_DOUBLE_EQ(*series.Distance, *c.Distance);
      }
    }
    if (*c.Message) {
      EXPECT_TRUE(AnyMessageHas(read, c.Message)) << c.Message;
    }
  }
}

// A time going back is a fault only within one well; other wells may be earlier.
TEST(TextSeries, TimeOrderIsCheckedPerWell) {
  const std::string text =
      "time,drawdown,well\n"  // line 1
      "1,0.1,P1\n2,0.2,P1\n3,0.3,P1\n4,0.4,P1\n5,0.5,P1\n"
      "0.5,0.05,P2\n"  // line 7: earlier than P1's last time, but P2's first
      "4.5,0.45,P1\n"  // line 8: back in P1
      "6,0.6,P1\n7,0.7,P1\n8,0.8,P1\n"
      "1,0.1,P2\n2,0.2,P2\n3,0.3,P2\n2.5,0.25,P2\n4,0.4,P2\n5,0.5,P2\n6,0.6,P2\n7,0.7,P2\n";
  const auto read = ReadTextObservations(text);
  ExpectSeries(
      read,
      {{"P1", std::nullopt, Line(8, 1, 0.1)},
       {"P2",
        std::nullopt,
        {{0.5, 0.05}, {1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.4}, {5, 0.5}, {6, 0.6}, {7, 0.7}}}});
  const std::vector<std::string> Messages = {"line 8: the time of well 'P1' goes backwards",
                                             "line 15: the time of well 'P2' goes backwards"};
  EXPECT_EQ(read.Messages, Messages);
}

TEST(TextSeries, AWellWithTooFewRowsIsLeftOutByName) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Series;  // names of the series read
    std::vector<std::string> Messages;
  };
  const std::vector<Case> Cases = {
      {"named well",
       "time,s,well\n" +
           Interleaved({"P1", "P2", "P3"}, {Line(8, 1, 1), Line(5, 1, 1), Line(9, 1, 1)}),
       {"P1", "P3"},
       {"well 'P2' left out: only 5 usable rows (8 needed)"}},
      {"well by distance",
       "time,s,r (m)\n" + Interleaved({"30", "60"}, {Line(7, 1, 1), Line(8, 1, 1)}),
       {"r = 60 m"},
       {"the well at r = 30 m left out: only 7 usable rows (8 needed)"}},
      {"rows lost to faults count against their well",
       "time,s,well\n" + Interleaved({"P1", "P2"}, {Line(8, 1, 1), Line(8, 1, 1)}) +
           "9,x,P2\n9,1,\n",
       {"P1", "P2"},
       {"line 18: 'x' is not a number", "line 19: the well is missing"}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(c.Text);
    ASSERT_FALSE(read.Failure) << *read.Failure;
    std::vector<std::string> names;
    for (const auto& series : read.Series) names.push_back(series.Name);
    EXPECT_EQ(names, c.Series);
    EXPECT_EQ(read.Messages, c.Messages);
  }
}

TEST(TextSeries, FilesOfWellsThatCannotBeReadFailWithTheReason) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Failure;
    const char* Message;  // a part of some message line, or empty
  };
  const std::vector<Case> Cases = {
      {"nine distances, one row each",
       "time,s,r\n1,1,1\n1,1,2\n1,1,3\n1,1,4\n1,1,5\n1,1,6\n1,1,7\n1,1,8\n1,1,9\n",
       "no well has 8 usable rows", "the well at r = 9 m left out: only 1 usable rows"},
      {"every well too short",
       "time,s,well\n" + Interleaved({"P1", "P2"}, {Line(7, 1, 1), Line(3, 1, 1)}),
       "no well has 8 usable rows", "well 'P2' left out: only 3 usable rows (8 needed)"},
      {"a header and no rows", "time,s,well\n", "only 0 usable rows (8 needed)", ""},
      {"unknown distance unit", "time,s,r (furlong)\n1,1,1\n",
       "line 1: unknown unit 'furlong' of 'r (furlong)'", ""},
      {"levels with no static level", "time,level,well\n" + Interleaved({"P1"}, {Line(8, 1, 1)}),
       "no static level: add '# static level = ...' or a reading at the start",
       "well 'P1' left out: no static level"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTextObservations(c.Text);
    ASSERT_TRUE(read.Failure);
    EXPECT_EQ(*read.Failure, c.Failure);
    EXPECT_TRUE(read.Series.empty());
    if (*c.Message) {
      EXPECT_TRUE(AnyMessageHas(read, c.Message)) << "no message with: " << c.Message;
    }
  }
}

TEST(TextSeries, EightWellsAreRead) {
  std::vector<std::string> tags;
  std::vector<std::vector<Observation>> wells;
  std::vector<Expected> expected;
  for (int w = 1; w <= 8; ++w) {
    tags.push_back(std::to_string(w * 10));
    wells.push_back(Line(8, w, 0.01 * w));
    expected.push_back({"r = " + std::to_string(w * 10) + " m", w * 10.0, wells.back()});
  }
  ExpectSeries(ReadTextObservations("t,s,r\n" + Interleaved(tags, wells)), expected);
}

// Beyond 8 usable wells the first 8 are read, with a line that counts them; a well left
// out for too few rows does not count.
TEST(TextSeries, OfMoreThanEightWellsTheFirstEightAreRead) {
  struct Case {
    const char* Name;
    int Wells;
    int RowsOfTheLast;
    std::vector<std::string> Series;
    std::vector<std::string> Messages;
  };
  const std::vector<std::string> FirstEight = {"W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8"};
  const std::vector<Case> Cases = {
      {"nine wells", 9, 8, FirstEight, {"9 observation wells read, the first 8 are shown"}},
      {"twelve wells", 12, 8, FirstEight, {"12 observation wells read, the first 8 are shown"}},
      {"eight good wells and a ninth of one row",
       9,
       1,
       FirstEight,
       {"well 'W9' left out: only 1 usable rows (8 needed)"}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> tags;
    std::vector<std::vector<Observation>> wells;
    for (int w = 1; w <= c.Wells; ++w) {
      std::string tag = "W";
      tag += std::to_string(w);
      tags.push_back(tag);
      wells.push_back(Line(w == c.Wells ? c.RowsOfTheLast : 8, 1, 0.1 * w));
    }
    const auto read = ReadTextObservations("time,s,well\n" + Interleaved(tags, wells));
    ASSERT_FALSE(read.Failure) << *read.Failure;
    std::vector<std::string> names;
    for (const auto& series : read.Series) names.push_back(series.Name);
    EXPECT_EQ(names, c.Series);
    EXPECT_EQ(read.Messages, c.Messages);
    ASSERT_EQ(read.Series.front().Points.size(), wells.front().size());
    EXPECT_EQ(read.Series.front().Points.back().Drawdown, wells.front().back().Drawdown);
  }
}

TEST(TextSeries, RowsThatNameNoWellAreSkipped) {
  const std::string text = "time,s,r\n" + Interleaved({"30"}, {Line(8, 1, 1)}) +
                           "9,1,\n9,1,far\n9,1\n# r_P1 = near\n# r_P2 = 20 m\n";
  const auto read = ReadTextObservations(text);
  ASSERT_FALSE(read.Failure) << *read.Failure;
  const std::vector<std::string> Messages = {
      "line 13: distance 'near' not understood, left out",
      "line 14: no well 'P2' in the file",
      "line 10: the distance is missing",
      "line 11: 'far' is not a distance",
      "line 12: the distance is missing",
  };
  EXPECT_EQ(read.Messages, Messages);
}

// A logger export of two wells and a well that has no static level: levels in metres,
// the start line applies to all, static levels from a line per well or the last reading
// at the start.
TEST(TextSeries, LoggerExportWithAWellColumn) {
  const std::string text =
      "# start = 2024-05-01 10:00:00\n"
      "# static level P1 = 1250 cm\n"
      "timestamp;well;level (m)\n"
      "2024-05-01 09:59:00;P2;20.00\n"
      "2024-05-01 09:59:30;P3;5.00\n"  // P3: a reading at the start and none after
      "2024-05-01 10:01:00;P1;12.40\n"
      "2024-05-01 10:01:00;P2;19.95\n"
      "2024-05-01 10:02:00;P1;12.35\n"
      "2024-05-01 10:02:00;P2;19.90\n"
      "2024-05-01 10:04:00;P1;12.30\n"
      "2024-05-01 10:04:00;P2;19.85\n"
      "2024-05-01 10:08:00;P1;12.25\n"
      "2024-05-01 10:08:00;P2;19.80\n"
      "2024-05-01 10:16:00;P1;12.20\n"
      "2024-05-01 10:16:00;P2;19.75\n"
      "2024-05-01 10:32:00;P1;12.15\n"
      "2024-05-01 10:32:00;P2;19.70\n"
      "2024-05-01 11:04:00;P1;12.10\n"
      "2024-05-01 11:04:00;P2;19.65\n"
      "2024-05-01 12:08:00;P1;12.05\n"
      "2024-05-01 12:08:00;P2;19.60\n";
  const auto read = ReadTextObservations(text);
  const std::vector<double> Minutes = {1, 2, 4, 8, 16, 32, 64, 128};
  std::vector<Observation> p1, p2;
  for (std::size_t i = 0; i < Minutes.size(); ++i) {
    p1.push_back({Minutes[i] * Minute, 0.10 + 0.05 * static_cast<double>(i)});
    p2.push_back({Minutes[i] * Minute, 0.05 + 0.05 * static_cast<double>(i)});
  }
  // P2 has the first row.
  ExpectSeries(read, {{"P2", std::nullopt, p2}, {"P1", std::nullopt, p1}});
  EXPECT_TRUE(AnyMessageHas(read, "well 'P2': static level 20 m, the reading on line 4"));
  EXPECT_TRUE(AnyMessageHas(read, "well 'P3' left out: only 0 usable rows (8 needed)"));
  EXPECT_TRUE(AnyMessageHas(read, "2 readings at or before the start of pumping"));
}

// Head changes are negative as the water falls: each well's drawdown is the change with
// its sign turned, whatever order the wells' rows come in.
TEST(TextSeries, HeadChangesOfEachWellAreReadAsPositiveDrawdowns) {
  const std::string text =
      "well,time,head change\n"
      "P1,0.01,-0.30\nP2,0.01,-0.05\nP1,0.02,-0.40\nP2,0.02,-0.09\nP1,0.04,-0.50\nP2,0.04,-0.13\n"
      "P1,0.08,-0.60\nP2,0.08,-0.17\nP1,0.16,-0.70\nP2,0.16,-0.21\nP1,0.32,-0.80\nP2,0.32,-0.25\n"
      "P1,0.64,-0.90\nP2,0.64,-0.29\nP1,1.28,-1.00\nP2,1.28,-0.33\n";
  const std::vector<double> times = {0.01, 0.02, 0.04, 0.08, 0.16, 0.32, 0.64, 1.28};
  const std::vector<double> p1 = {0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 0.90, 1.00};
  const std::vector<double> p2 = {0.05, 0.09, 0.13, 0.17, 0.21, 0.25, 0.29, 0.33};
  std::vector<Expected> expected = {{"P1", std::nullopt, {}}, {"P2", std::nullopt, {}}};
  for (std::size_t i = 0; i < times.size(); ++i) {
    expected[0].Points.push_back({times[i], p1[i]});
    expected[1].Points.push_back({times[i], p2[i]});
  }
  ExpectSeries(ReadTextObservations(text), expected);
}

}  // namespace
}  // namespace kelmo::observations
