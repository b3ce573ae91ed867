// One observation file of each form through the one reader, with the settings of
// KelmoIn.txt: what wins over the file, and the line that says so.

#include "observations/ObservationFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "observations/DisplayFileBytes.h"
#include "observations/Thinning.h"

namespace kelmo::observations {
namespace {

// Expected times are in days whatever unit a file uses, so a written time is multiplied by one of
// these.
constexpr double Minute = 1.0 / 1440;  // days
constexpr double Hour = 1.0 / 24;
constexpr double Foot = 0.3048;  // m, by definition

// Rows "time,value" for times 1, 2, 4, ... 128 and values k * 0.1 (k = 1 to 8).
std::string Rows() {
  // Eight rows are just what the reader needs, so losing a single one would make the whole file
  // fail instead of passing with a shorter series.
  std::string text;
  char row[64];
  for (int k = 1; k <= 8; ++k) {
    // One decimal hides the binary rounding of 0.1 * k: for k = 3 the product is slightly above
    // 0.3, yet the row reads 4,0.3.
    std::snprintf(row, sizeof row, "%d,%.1f\n", 1 << (k - 1), 0.1 * k);
    text += row;
  }
  return text;
}

// Goes through SetFileSetting, so the cases write names and values as text and also cover
// spellings such as R, TIME UNIT and time_unit.
FileSettings With(std::initializer_list<std::pair<const char*, const char*>> lines) {
  FileSettings settings;
  std::string why;
  // EXPECT and not ASSERT, since a fatal assertion returns void and this function returns a value;
  // a mistyped setting is reported with its reason and the test goes on.
  for (const auto& [name, value] : lines)
    EXPECT_EQ(SetFileSetting(settings, name, value, why), SettingResult::Set) << name << why;
  return settings;
}

// Each setting over a text file that says otherwise, or nothing; the points worked out by
// hand from the rows (time 2^(k-1) in the unit that wins, value 0.1 k read as it says).
TEST(ObservationFile, SettingsWinOverTheTextFileWithALineWhereItDisagrees) {
  struct Case {
    const char* Name;
    // Everything ahead of the rows, comment lines included; an empty text makes a file of bare
    // numbers.
    std::string Header;
    FileSettings Settings;
    double TimeUnit;     // days
    // Kept apart so that a wrong sign and a wrong unit can each be seen in a case: head change in
    // feet has Sign -1 and Scale 0.3048.
    double Sign, Scale;  // drawdown = Sign * Scale * 0.1 k
    // In metres, and empty when neither the file nor the settings give one.
    std::optional<double> Distance;
    std::string SeriesName;
    // The complete list in order, so an extra line fails as well. It is empty where the setting
    // agrees with the file or the file says nothing on the matter.
    std::vector<std::string> Messages;
  };
  // A line quotes both sides as written, while the series holds metres: 295 ft is 295 * 0.3048 =
  // 89.916 m. An r of 90 without a unit counts as 90 m, so it matches the file's r = 90 m and no
  // line appears.
  const std::vector<Case> Cases = {
      {"nothing set", "# r = 60 m\ntime (min),drawdown (m)\n", {}, Minute, 1, 1, 60, "", {}},
      {"r in feet over the file's r",
       "# r = 60 m\ntime (min),drawdown (m)\n",
       With({{"r", "295 ft"}}),
       Minute,
       1,
       1,
       295 * Foot,
       "",
       {"r = 295 ft from KelmoIn.txt, the file says 60 m"}},
      {"r the file does not give",
       "time (min),drawdown (m)\n",
       With({{"R", "90 m"}}),
       Minute,
       1,
       1,
       90,
       "",
       {}},
      {"the same r: no line",
       "# r = 90 m\ntime (min),drawdown (m)\n",
       With({{"r", "90"}}),
       Minute,
       1,
       1,
       90,
       "",
       {}},
      {"name over the file's",
       "# well = P1\ntime (min),drawdown (m)\n",
       With({{"Name", "P7"}}),
       Minute,
       1,
       1,
       std::nullopt,
       "P7",
       {"name 'P7' from KelmoIn.txt, the file says 'P1'"}},
      {"time unit over the header's",
       "time (min),drawdown (m)\n",
       With({{"time_unit", "h"}}),
       Hour,
       1,
       1,
       std::nullopt,
       "",
       {"time unit h from KelmoIn.txt, the file says min"}},
      {"time unit of a header without one",
       "time,drawdown\n",
       With({{"TIME UNIT", "min"}}),
       Minute,
       1,
       1,
       std::nullopt,
       "",
       {}},
      {"drawdown unit over the header's",
       "time (min),drawdown (m)\n",
       With({{"drawdown unit", "cm"}}),
       Minute,
       1,
       0.01,
       std::nullopt,
       "",
       {"drawdown unit cm from KelmoIn.txt, the file says m"}},
      {"a header unit not understood, given by the setting",
       "time (fortnights),s\n",
       With({{"time unit", "d"}}),
       1,
       1,
       1,
       std::nullopt,
       "",
       {"time unit d from KelmoIn.txt, the file says fortnights"}},
      {"values: head change over drawdown",
       "time (min),drawdown (m)\n",
       With({{"values", "head change"}}),
       Minute,
       -1,
       1,
       std::nullopt,
       "",
       {"values = head change from KelmoIn.txt, the file says 'drawdown (m)'"}},
      {"no header: units and values from the settings",
       "",
       With({{"time unit", "min"}, {"drawdown unit", "ft"}, {"values", "Head_Change"}}),
       Minute,
       -1,
       Foot,
       std::nullopt,
       "",
       {}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    // A head change column is read with its sign turned: the rows hold falls as minus.
    std::string rows = Rows();
    const ObservationFile file = ReadObservationFile(c.Header + rows, c.Settings);
    // The reason is dereferenced only when the assertion fails, which is exactly when there is
    // one.
    ASSERT_FALSE(file.Failure) << *file.Failure;
    EXPECT_EQ(file.Form, FileForm::Text);
    EXPECT_EQ(file.Messages, c.Messages);
    // Must hold before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(file.Series.size(), 1u);
    const ObservationSeries& series = file.Series.front();
    EXPECT_EQ(series.Name, c.SeriesName);
    // Presence is compared first, so the dereference below happens only when both sides have a
    // value.
    ASSERT_EQ(series.Distance.has_value(), c.Distance.has_value());
    if (c.Distance) {
      EXPECT_NEAR(*series.Distance, *c.Distance, 1e-12 * *c.Distance);
    }
    ASSERT_EQ(series.Points.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
      const Observation& p = series.Points[static_cast<std::size_t>(k - 1)];
      // The tolerance grows with the time as written: the last row, 128 min, is 128 / 1440 =
      // 0.0889 days and may differ by 1.28e-13.
      EXPECT_NEAR(p.Time, (1 << (k - 1)) * c.TimeUnit, 1e-15 * (1 << (k - 1)));
      // With head change in feet, k = 5 must give -1 * 0.3048 * 0.5 = -0.1524 m.
      EXPECT_NEAR(p.Drawdown, c.Sign * c.Scale * 0.1 * k, 1e-15);
    }
  }
}

// A file of bare numbers is read in days and metres, and says so with the span of its
// times, so that minutes taken for days show at once; a unit the settings give silences
// its part. Values none of which is above 0 are falls of the head written as minus.
TEST(ObservationFile, AFileWithoutAHeaderSaysHowItWasRead) {
  // A line of its own after the one on the units; it stays while either unit is unset and goes
  // when both are given.
  const std::string hint = "name the columns or set the unit in KelmoIn.txt";
  const std::string change = "no value above 0: read as change of head (drawdown = -value)";
  struct Case {
    const char* Name;
    // Paired by index and of equal length: the loop that writes the rows runs over Times and
    // indexes Values with the same i.
    std::vector<double> Times, Values;  // the two columns as written
    FileSettings Settings;
    double TimeUnit;  // days per unit of the first column
    // Unit and sign in one factor: 0.01 for centimetres, 0.3048 for feet, -1 where the values are
    // taken as change of head.
    double Drawdown;  // metres of drawdown per unit of the second column
    std::vector<std::string> Messages;
  };
  const std::vector<double> days = {0.1, 0.2, 0.5, 1, 2, 5, 10, 30, 100, 830};
  const std::vector<double> minutes = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1200};
  const std::vector<double> falls = {0.03, 0.05, 0.08, 0.1, 0.13, 0.17, 0.2, 0.23, 0.27, 0.31};
  std::vector<double> rises, mixed = falls, zeros(falls.size(), 0.0);
  for (double v : falls) rises.push_back(-v);
  // A recovery of the sign rule's edge: zero is not above 0, so a first reading of 0 followed by
  // negative values still counts as change of head.
  std::vector<double> zeroFirst = rises;
  zeroFirst[0] = 0;
  // One negative value and one zero among eight positive ones; a single value above 0 is enough to
  // keep the column as drawdown.
  mixed[0] = -0.01;
  mixed[1] = 0;
  // The change line belongs to the reader's own conclusion from the signs, so it is absent
  // wherever the values setting decides, even if that setting is head change. The span is shown
  // with four significant digits, which turns 1.23456e-5 into 1.235e-05.
  const std::vector<Case> Cases = {
      {"days and metres",
       days,
       falls,
       {},
       1,
       1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint}},
      {"minutes with no unit set: read as days, the span tells",
       minutes,
       falls,
       {},
       1,
       1,
       {"no header; times read as days (1 to 1200), drawdowns as metres;", hint}},
      {"minutes with the time unit set",
       minutes,
       falls,
       With({{"time unit", "min"}}),
       Minute,
       1,
       {"no header; drawdowns read as metres;", hint}},
      {"the drawdown unit set",
       days,
       falls,
       With({{"drawdown unit", "cm"}}),
       1,
       0.01,
       {"no header; times read as days (0.1 to 830);", hint}},
      {"both units set: nothing to say",
       minutes,
       falls,
       With({{"time unit", "min"}, {"drawdown unit", "ft"}}),
       Minute,
       Foot,
       {}},
      {"every value negative: change of head",
       days,
       rises,
       {},
       1,
       -1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint, change}},
      {"negative head changes in minutes, both units set",
       minutes,
       rises,
       With({{"time unit", "min"}, {"drawdown unit", "m"}}),
       Minute,
       -1,
       {change}},
      {"values = drawdown wins over the sign",
       days,
       rises,
       With({{"values", "drawdown"}}),
       1,
       1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint}},
      {"values = head change wins over the sign",
       days,
       falls,
       With({{"values", "head change"}}),
       1,
       -1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint}},
      {"mixed signs: drawdowns as written",
       days,
       mixed,
       {},
       1,
       1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint}},
      {"a zero, then negative values: change of head",
       days,
       zeroFirst,
       {},
       1,
       -1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint, change}},
      {"only zeros: change of head, no drawdown",
       days,
       zeros,
       {},
       1,
       -1,
       {"no header; times read as days (0.1 to 830), drawdowns as metres;", hint, change}},
      {"the widest span fits a line",
       {1.23456e-5, 1, 2, 3, 4, 5, 6, 7, 8, 1.23456e6},
       rises,
       {},
       1,
       -1,
       {"no header; times read as days (1.235e-05 to 1.235e+06), drawdowns as metres;", hint,
        change}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::string text;
    char row[64];
    for (std::size_t i = 0; i < c.Times.size(); ++i) {
      // Six significant digits and two decimals are enough to write every number of the table
      // without loss, so the text reads back as the values compared below.
      std::snprintf(row, sizeof row, "%.6g %.2f\n", c.Times[i], c.Values[i]);
      text += row;
    }
    const ObservationFile file = ReadObservationFile(text, c.Settings);
    ASSERT_FALSE(file.Failure) << *file.Failure;
    EXPECT_EQ(file.Messages, c.Messages);
    ASSERT_EQ(file.Series.size(), 1u);
    const std::vector<Observation>& points = file.Series[0].Points;
    ASSERT_EQ(points.size(), c.Times.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(points[i].Time, c.Times[i] * c.TimeUnit, 1e-15 * c.Times[i] * c.TimeUnit);
      // Minus zero passes this comparison, as it equals 0, so the sign bit needs the check that
      // follows.
      EXPECT_NEAR(points[i].Drawdown, c.Drawdown * c.Values[i], 1e-15);
      // A zero read as a change of head is no drawdown, not minus zero.
      EXPECT_FALSE(points[i].Drawdown == 0 && std::signbit(points[i].Drawdown));
    }
  }
}

// Too few rows still say how the rows were read: the lines come before the reason.
TEST(ObservationFile, AFileWithoutAHeaderSaysHowItWasReadWhenItFails) {
  const ObservationFile file = ReadObservationFile("1 -0.1\n2 -0.2\n3 -0.3\n");
  // Equal only if a reason is present and has this text, so no separate check for presence is
  // needed.
  EXPECT_EQ(file.Failure, "only 3 usable rows (8 needed)");
  EXPECT_EQ(file.Messages, (std::vector<std::string>{
                               "no header; times read as days (1 to 3), drawdowns as metres;",
                               "name the columns or set the unit in KelmoIn.txt",
                               "no value above 0: read as change of head (drawdown = -value)"}));
}

// The same bytes are read without and with settings, then a file that is too short, to show which
// settings reach a display file.
TEST(ObservationFile, DisplayFileTakesRAndNameAndLeavesUnitsOut) {
  const std::string bytes = test::DisplayFile(60, test::Series(10, 250));
  const ObservationFile plain = ReadObservationFile(bytes);
  // The caller does not name the form; the reader finds it from the bytes.
  EXPECT_EQ(plain.Form, FileForm::DisplayFile);
  ASSERT_EQ(plain.Series.size(), 1u);
  // Exact equality is right here, since the file carries the double's own eight bytes and no
  // decimal text.
  EXPECT_EQ(plain.Series[0].Distance, 60);
  EXPECT_EQ(plain.Series[0].DischRate, 250);
  EXPECT_EQ(plain.Records, 10);
  ASSERT_EQ(plain.Series[0].Points.size(), 10u);
  // Points of a series start at index 0, unlike the parser's table, where the first record sits in
  // slot 1; the tenth record is therefore Points[9].
  EXPECT_EQ(plain.Series[0].Points[9].Time, 0.01 * 10);
  EXPECT_EQ(plain.Series[0].Points[9].Drawdown, 0.1 * 10);
  EXPECT_TRUE(plain.Messages.empty());

  const ObservationFile set =
      ReadObservationFile(bytes, With({{"r", "90 m"}, {"name", "P3"}, {"time unit", "min"}}));
  ASSERT_EQ(set.Series.size(), 1u);
  EXPECT_EQ(set.Series[0].Distance, 90);
  EXPECT_EQ(set.Series[0].Name, "P3");
  EXPECT_EQ(set.Series[0].Points[9].Time, 0.01 * 10) << "a display file is in days";
  // The note on units comes before the one on r. The name gives no line, because this file has
  // none to disagree with.
  EXPECT_EQ(set.Messages, (std::vector<std::string>{
                              "units and values left out: a display file holds days and metres",
                              "r = 90 m from KelmoIn.txt, the file says 60 m"}));

  const ObservationFile few = ReadObservationFile(test::DisplayFile(60, test::Series(5)));
  EXPECT_EQ(few.Failure, "only 5 usable records (8 needed)");
  // The count of usable records is still reported when the file fails, though no series is made.
  EXPECT_EQ(few.Records, 5);
  EXPECT_TRUE(few.Series.empty());
}

// What a display file gives as r and Q is taken only when it can be a distance and a
// rate; otherwise a line names it and the series has none, so KelmoIn.txt's value stays.
TEST(ObservationFile, ADisplayFileGivesOnlyAPositiveRAndAFiniteQ) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string NoR = " of the heading left out: not a distance";
  const std::string NoQ = " of the first record left out: not a rate";
  struct Case {
    double R, Q;
    std::optional<double> Distance, DischRate;
    std::vector<std::string> Messages;
  };
  // A bad value costs only itself: with r nan the rate 250 is kept, and with Q -250 the distance
  // 60 is kept.
  const Case Cases[] = {
      {60, 250, 60, 250, {}},
      {nan, 250, std::nullopt, 250, {"r nan" + NoR}},
      {inf, 250, std::nullopt, 250, {"r inf" + NoR}},
      {0, 250, std::nullopt, 250, {"r 0" + NoR}},
      {-20, 250, std::nullopt, 250, {"r -20" + NoR}},
      {60, nan, 60, std::nullopt, {"Q nan" + NoQ}},
      {60, -inf, 60, std::nullopt, {"Q -inf" + NoQ}},
      {60, -250, 60, std::nullopt, {"Q -250" + NoQ}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE("r " + std::to_string(c.R) + ", Q " + std::to_string(c.Q));
    const ObservationFile file = ReadObservationFile(test::DisplayFile(c.R, test::Series(10, c.Q)));
    ASSERT_FALSE(file.Failure) << *file.Failure;
    ASSERT_EQ(file.Series.size(), 1u);
    // Two optionals are equal when both are empty or both hold the same value, so a nan let
    // through would fail against the expected empty one.
    EXPECT_EQ(file.Series[0].Distance, c.Distance);
    EXPECT_EQ(file.Series[0].DischRate, c.DischRate);
    EXPECT_EQ(file.Messages, c.Messages);
  }
}

// The same for a text file's r and Q lines: the value is noted and left out.
TEST(ObservationFile, ATextFileGivesOnlyAPositiveRAndQ) {
  // 1e308 km looks finite as written, but in metres it is 1e311, beyond the largest double of
  // about 1.8e308, so the check has to cover the converted value.
  const char* const Lines[] = {"# r = 0 m\n", "# r = -30\n", "# Q = -250 m3/d\n", "# Q = 0\n",
                               "# r = 1e308 km\n"};
  for (const char* line : Lines) {
    SCOPED_TRACE(line);
    const ObservationFile file = ReadObservationFile(std::string(line) + "time,s\n" + Rows());
    ASSERT_EQ(file.Series.size(), 1u);
    EXPECT_FALSE(file.Series[0].Distance);
    EXPECT_FALSE(file.Series[0].DischRate);
    // Exactly one line also shows that a header without units, time,s, adds no note of its own.
    ASSERT_EQ(file.Messages.size(), 1u);
    EXPECT_NE(file.Messages[0].find("not understood, left out"), std::string::npos);
  }
}

// A file whose lines end in CR alone (old Mac exports) is read as text, as with LF; a
// display file's bytes that hold a CR stay a display file.
TEST(ObservationFile, LinesEndingInCarriageReturnsAloneAreText) {
  std::string lf = "# r = 30 m\ntime,s\n" + Rows();
  std::string cr = lf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  const ObservationFile fromLf = ReadObservationFile(lf), fromCr = ReadObservationFile(cr);
  ASSERT_EQ(fromCr.Form, fromLf.Form);
  ASSERT_EQ(fromCr.Series.size(), 1u);
  EXPECT_EQ(fromCr.Series[0].Distance, 30);
  ASSERT_EQ(fromCr.Series[0].Points.size(), fromLf.Series[0].Points.size());
  // Both files hold the same digits, so the numbers must agree exactly and not just closely.
  for (std::size_t i = 0; i < fromCr.Series[0].Points.size(); ++i) {
    EXPECT_EQ(fromCr.Series[0].Points[i].Time, fromLf.Series[0].Points[i].Time);
    EXPECT_EQ(fromCr.Series[0].Points[i].Drawdown, fromLf.Series[0].Points[i].Drawdown);
  }
  std::string display = test::DisplayFile(60, test::Series(10));
  // The heading fills bytes 0 to 25 and the first record's two marks bytes 26 and 27, so byte 30
  // is the third byte of its time, a low one that barely changes the value.
  display[30] = '\r';  // a byte of a record, not a line end
  EXPECT_EQ(ReadObservationFile(display).Form, FileForm::DisplayFile);
}

// r and name describe one well: a file of several keeps each well's own.
TEST(ObservationFile, RAndNameOfAFileOfSeveralWellsAreLeftOut) {
  std::string text = "well,time,drawdown\n";
  // The rows of the two wells alternate, so the reader has to gather each series by name and not
  // by neighbouring lines.
  for (int k = 1; k <= 8; ++k)
    for (const char* well : {"P1", "P2"})
      text += std::string(well) + "," + std::to_string(k) + ",0." + std::to_string(k) + "\n";
  const ObservationFile file = ReadObservationFile(text, With({{"r", "30 m"}, {"name", "X"}}));
  ASSERT_EQ(file.Series.size(), 2u);
  EXPECT_EQ(file.Series[0].Name, "P1");
  // The r of the settings is not used even as a stopgap for a well that has no distance.
  EXPECT_FALSE(file.Series[0].Distance);
  EXPECT_EQ(file.Messages, std::vector<std::string>{
                               "r and name of KelmoIn.txt left out: the file has several wells"});
}

TEST(ObservationFile, LongRecordIsThinnedWithALine) {
  std::string text = "time,drawdown\n";
  for (int i = 1; i <= 450; ++i) text += std::to_string(i) + ",1\n";
  // The name set here starts the line on thinning, which is how the user can tell which record was
  // cut.
  const ObservationFile file = ReadObservationFile(text, With({{"name", "P2"}}));
  ASSERT_EQ(file.Series.size(), 1u);
  // Thinning from 450 to the shown number is no failure: the series is kept and the line gives
  // both counts.
  EXPECT_EQ(file.Series[0].Points.size(), ShownObservations);
  EXPECT_EQ(file.Messages, std::vector<std::string>{"P2: read 450 observations, showing 200"});
}

TEST(FileSettings, BadValuesAreRefusedAndLeaveTheSettingAsItWas) {
  struct Case {
    const char* Name;
    const char* Value;
    std::string Why;
  };
  // The reason quotes the value as given and names what is accepted. Zero and negative distances
  // get the same text as an unreadable one.
  const Case Cases[] = {
      {"r", "ninety", "r 'ninety': not a distance > 0 (m, cm, mm, ft)"},
      {"r", "-5 m", "r '-5 m': not a distance > 0 (m, cm, mm, ft)"},
      {"r", "90 furlongs", "r '90 furlongs': not a distance > 0 (m, cm, mm, ft)"},
      {"r", "0 m", "r '0 m': not a distance > 0 (m, cm, mm, ft)"},
      {"time unit", "weeks", "time unit 'weeks' is not s, min, h or d"},
      {"drawdown unit", "inch", "drawdown unit 'inch' is not m, cm, mm or ft"},
      {"values", "pressure",
       "values 'pressure' is not drawdown, head change, head, level or depth"},
      {"name", "  ", "name is empty"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.Name) + " = " + c.Value);
    // Starting from r = 20 m shows that a refused r keeps the earlier value and does not clear it.
    FileSettings settings = With({{"r", "20 m"}});
    std::string why;
    EXPECT_EQ(SetFileSetting(settings, c.Name, c.Value, why), SettingResult::Bad);
    EXPECT_EQ(why, c.Why);
    EXPECT_EQ(settings.Distance, 20);
    // The other settings were never given, so a refused value must leave them empty too.
    EXPECT_FALSE(settings.TimeUnit || settings.DrawdownUnit || settings.Values || settings.Name);
  }
  FileSettings settings;
  std::string why;
  // A name that is no file setting is told apart from a bad value, so a caller can treat the two
  // differently.
  EXPECT_EQ(SetFileSetting(settings, "colour", "red", why), SettingResult::Unknown);
}

}  // namespace
}  // namespace kelmo::observations
