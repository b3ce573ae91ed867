// Observed data from text files through the start-up step, and the axis ranges that
// make room for every observed point.

#include "control/ObservedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "control/CurveSampling.h"
#include "control/DisplayFile.h"
#include "control/Fakes.h"
#include "control/PlotRanges.h"
#include "control/Wells.h"
#include "datafiles/DataFiles.h"
#include "display/Layout.h"
#include "display/Markers.h"
#include "observations/DisplayFileBytes.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {
namespace {

using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;
namespace slot = model::slot;

// Times in the state are in days, so expected values are written as multiples of these: a reading
// at 0.5 minutes is 0.5 / 1440 day, and 60 * Second is the same instant as one Minute.
constexpr double Minute = 1.0 / 1440;  // days
constexpr double Second = 1.0 / 86400;
// Tests compare against this set to see whether a file changed the parameters. It holds 150 in the
// DischRate slot and 35 in the PiezDist slot; those two numbers are repeated as literals in the
// question tests, so change them together.
constexpr model::ParamSet Defaults = {0, 60, 0.05, 150, 35, 50, 10, 100, 100, 10};
// The question and failure texts below spell this name out, so renaming it here means editing
// those literals too.
const std::string Name = "test.txt";

// The start-up step over one file named test.txt, with the answer 'y' ready.
struct Step {
  FakeConsole Console;
  // A single key is queued. If no question is asked it must still be there afterwards, which is
  // how the tests notice a key taken by mistake.
  FakeKeyboard Keys{'y'};
  FakeFileSystem Files;
  ModelState State;

  // The bytes are stored under the same name that the state asks for, so the step finds them.
  // Tests may still change Keys between construction and Run.
  explicit Step(const std::string& bytes, const std::string& name = Name) {
    Files.Files[name] = bytes;
    State.DisplayFileName = name;
    State.ShowObserved = true;  // as after a parameter file that opened
    // Starting from known values lets a test tell a slot that was left alone from one that was
    // overwritten.
    State.ParamSet = Defaults;
  }
  // The outcome alone does not say that points were read: a file with unusable content also ends
  // in Done. Look at State.ShowObserved as well.
  DisplayFileOutcome Run() { return LoadDisplayFile(State, Console, Keys, Files); }
  // Finds out from the console log whether the prompt was printed, so it is meaningful only after
  // Run.
  bool Asked() const {
    for (const auto& event : Console.Events)
      if (event == "Text: (y/n)? ") return true;
    return false;
  }
};

// The events that open the log of a run. Tests compare whole event lists, so order, colours and
// the spaces inside the lines all count.
const std::vector<std::string> Heading = {"ClrScr", "TextColor 3", "TextBackground 0",
                                          "Line:                         Kelmo", "Line:"};
const std::vector<std::string> Question = {
    "Line:   About to read display file test.txt.  Should Q and R",
    "Line: values from this file take precedence over those in KelmoIn.txt?", "Text: (y/n)? "};

// Concatenates event lists in the order given, so that an expected log can be put together from
// Heading, messages and Question.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A bare pair for test tables. As an expected value it is in days and metres; as input to Rows it
// is just two numbers, whose meaning the header line decides.
struct Point {
  double Time, Drawdown;
};

// Rows "time<separator>drawdown" of the points, printed so that they read back as the
// same doubles.
std::string Rows(const std::vector<Point>& points, const char* separator = ",") {
  std::string text;
  // Each %.17g number takes at most 24 characters, so a row with a one-character separator fits
  // easily. A longer separator could be cut short by snprintf, which would lose the line break.
  char line[96];
  for (const auto& p : points) {
    // Seventeen significant digits are enough to restore any finite double exactly. With fewer,
    // the tests that compare times by equality would fail on values such as 1 / 1440.
    std::snprintf(line, sizeof line, "%.17g%s%.17g\n", p.Time, separator, p.Drawdown);
    text += line;
  }
  return text;
}

// The observations of each form of file, worked out by hand from its rows. Tolerance 0:
// the numbers are taken as written; otherwise a unit was converted.
TEST(ObservedData, EachTextFormGivesItsObservationsInTheState) {
  struct Case {
    const char* Form;
    std::string Text;
    std::vector<Point> Expected;
    // Relative for times, absolute in metres for drawdowns. Zero selects plain equality instead.
    double Tolerance;
    std::vector<std::string> Messages;  // the reader's lines, in order
  };
  // Some values traced: a head of -0.040 is a drawdown of 0.040; "0,5;12,5" in hours and
  // centimetres is 0.5 / 24 day and 0.125 m; a water level of 12.35 under a static level of 12.40
  // is a drawdown of 0.05, and 08:01 is 60 seconds after the 08:00 start. Both logger tables have
  // nine rows but eight observations, since the reading at or before the start is dropped.
  const std::vector<Case> Cases = {
      {"csv, time and drawdown in days and metres",
       "time,drawdown\r\n0.01,0.10\r\n0.02,0.15\r\n0.03,0.18\r\n0.04,0.20\r\n0.05,0.22\r\n"
       "0.06,0.23\r\n0.07,0.24\r\n0.08,0.25\r\n",
       {{0.01, 0.10},
        {0.02, 0.15},
        {0.03, 0.18},
        {0.04, 0.20},
        {0.05, 0.22},
        {0.06, 0.23},
        {0.07, 0.24},
        {0.08, 0.25}},
       0,
       {}},
      {"textbook table: comment header, negative head changes in minutes",
       "# Pumping test, piezometer P2\n# time (min), head (m)\n0.5 -0.040\n1 -0.080\n"
       "2 -0.150\n5 -0.210\n10 -0.290\n20 -0.400\n50 -0.470\n100 -0.550\n",
       {{0.5 * Minute, 0.040},
        {1 * Minute, 0.080},
        {2 * Minute, 0.150},
        {5 * Minute, 0.210},
        {10 * Minute, 0.290},
        {20 * Minute, 0.400},
        {50 * Minute, 0.470},
        {100 * Minute, 0.550}},
       1e-15,
       {"head read as change of head (no value above 0, no static level)"}},
      {"no header: the first two columns in days and metres",
       "0.001 0.01\n0.002 0.02\n0.004 0.03\n0.008 0.04\n0.016 0.05\n0.032 0.06\n0.064 0.07\n"
       "0.128 0.08\n0.256 0.09\n",
       {{0.001, 0.01},
        {0.002, 0.02},
        {0.004, 0.03},
        {0.008, 0.04},
        {0.016, 0.05},
        {0.032, 0.06},
        {0.064, 0.07},
        {0.128, 0.08},
        {0.256, 0.09}},
       0,
       {"no header; times read as days (0.001 to 0.256), drawdowns as metres;",
        "name the columns or set the unit in KelmoIn.txt"}},
      {"semicolons and decimal commas, hours and centimetres",
       "time (h);drawdown (cm)\n0,5;12,5\n1;20\n1,5;24,5\n2;27\n3;31\n4;33,5\n6;37\n8;39,5\n",
       {{0.5 / 24, 0.125},
        {1 / 24.0, 0.20},
        {1.5 / 24, 0.245},
        {2 / 24.0, 0.27},
        {3 / 24.0, 0.31},
        {4 / 24.0, 0.335},
        {6 / 24.0, 0.37},
        {8 / 24.0, 0.395}},
       1e-15,
       {}},
      {"logger export: start and static level given, a reading before the start",
       "# well = P3\n# start = 2024-03-05 08:00:00\n# static level = 12.40 m\n"
       "Date/Time,Water Level (m)\n"
       "05.03.2024 07:59:00,12.40\n05.03.2024 08:01:00,12.35\n05.03.2024 08:02:00,12.31\n"
       "05.03.2024 08:04:00,12.26\n05.03.2024 08:08:00,12.20\n05.03.2024 08:16:00,12.15\n"
       "05.03.2024 08:32:00,12.11\n05.03.2024 09:04:00,12.08\n05.03.2024 10:08:00,12.05\n",
       {{60 * Second, 0.05},
        {120 * Second, 0.09},
        {240 * Second, 0.14},
        {480 * Second, 0.20},
        {960 * Second, 0.25},
        {1920 * Second, 0.29},
        {3840 * Second, 0.32},
        {7680 * Second, 0.35}},
       1e-12,
       {"1 reading at or before the start of pumping: not observations"}},
      {"logger export: the reading at the start is the static level",
       "# start = 2024-03-05 08:00\nDate/Time,Water Level (m)\n"
       "05.03.2024 08:00:00,12.40\n05.03.2024 08:01:00,12.35\n05.03.2024 08:02:00,12.31\n"
       "05.03.2024 08:04:00,12.26\n05.03.2024 08:08:00,12.20\n05.03.2024 08:16:00,12.15\n"
       "05.03.2024 08:32:00,12.11\n05.03.2024 09:04:00,12.08\n05.03.2024 10:08:00,12.05\n",
       {{60 * Second, 0.05},
        {120 * Second, 0.09},
        {240 * Second, 0.14},
        {480 * Second, 0.20},
        {960 * Second, 0.25},
        {1920 * Second, 0.29},
        {3840 * Second, 0.32},
        {7680 * Second, 0.35}},
       1e-12,
       {"static level 12.4 m: the reading on line 3, at the start",
        "1 reading at or before the start of pumping: not observations"}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Form);
    Step step(c.Text);
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    // The constructor set this to true, and a failed read clears it, so it separates success from
    // a reported failure.
    ASSERT_TRUE(step.State.ShowObserved);
    const std::vector<model::Observation>& points = SelectedPoints(step.State);
    // Must stop the test on a mismatch: the loop indexes points by the expected count, and
    // points.back() further down needs a non-empty list.
    ASSERT_EQ(points.size(), c.Expected.size());
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const model::Observation& got = points[i];
      if (c.Tolerance == 0) {
        EXPECT_EQ(got.Time, c.Expected[i].Time);
        EXPECT_EQ(got.Drawdown, c.Expected[i].Drawdown);
      } else {
        // The time tolerance is scaled by the expected time, because times run from seconds to
        // hours. Drawdowns get an absolute one: 12.40 - 12.35 is a difference of two doubles that
        // lie about 2e-15 apart from their neighbours, so it need not equal 0.05 exactly.
        EXPECT_NEAR(got.Time, c.Expected[i].Time, c.Tolerance * c.Expected[i].Time);
        EXPECT_NEAR(got.Drawdown, c.Expected[i].Drawdown, c.Tolerance);
      }
    }
    // The slot must hold the time of the last observation after conversion to days, not the number
    // written in the file.
    EXPECT_EQ(step.State.ParamSet[slot::LastObserved], points.back().Time);
    // No Q or r in the file: no question, and the parameter file's values stay.
    EXPECT_FALSE(step.Asked());
    EXPECT_EQ(step.Keys.Bytes.size(), 1u) << "the answer key must stay for the program";
    EXPECT_EQ(step.State.ParamSet[slot::DischRate], Defaults[slot::DischRate]);
    EXPECT_EQ(step.State.ParamSet[slot::PiezDist], Defaults[slot::PiezDist]);
    // The reader's lines in the text phase, then the pause; the same lines in the band.
    std::vector<std::string> expected = Heading;
    // On the console a reader's message is indented by three spaces; StartupMessages holds it
    // without them.
    for (const auto& m : c.Messages) expected.push_back("Line:   " + m);
    // The pause is there to let messages be read, so a file that gives none must not cause a
    // delay.
    if (!c.Messages.empty()) expected.push_back("Delay 2000");
    EXPECT_EQ(step.Console.Events, expected);
    EXPECT_EQ(step.State.StartupMessages, c.Messages);
  }
}

// Twelve rows, 0.01 to 0.12 against 0.1 to 1.2, are more than the eight needed. They carry no Q or
// r, so whether the question appears depends only on the comment lines put in front.
std::string TwelveRows() {
  std::vector<Point> points;
  for (int i = 1; i <= 12; ++i) points.push_back({0.01 * i, 0.1 * i});
  return "time,drawdown\n" + Rows(points);
}

TEST(ObservedData, QAndRFromCommentLinesAreOfferedAsInADisplayFile) {
  struct Case {
    const char* Why;
    std::string Comments;
    // The bytes of one key press: an arrow key sends two, 0 and then a scan code. The list only
    // refers to an array that lives as long as Cases, so don't keep a copy of it beyond that.
    std::initializer_list<std::uint8_t> Answer;
    bool Asked;
    double DischRate, PiezDist;  // after the answer
  };
  // Only 'y' and 'Y' apply the file's values; other keys leave 150 and 35. A value the file lacks
  // keeps its default even after 'y'. Conversion: 10 l/s is 0.01 m3/s, times 86400 s gives 864
  // m3/d.
  const Case Cases[] = {
      {"both, y", "# Q = 788 m3/d\n# r = 30 m\n", {'y'}, true, 788, 30},
      {"both, Y", "# Q = 788 m3/d\n# r = 30 m\n", {'Y'}, true, 788, 30},
      {"both, n", "# Q = 788 m3/d\n# r = 30 m\n", {'n'}, true, 150, 35},
      {"both, an arrow key", "# Q = 788 m3/d\n# r = 30 m\n", {0, 72}, true, 150, 35},
      {"only Q: y applies only Q", "# Q = 788 m3/d\n", {'y'}, true, 788, 35},
      {"only r: y applies only r", "# r = 30 m\n", {'y'}, true, 150, 30},
      {"units converted: 10 l/s is 864 m3/d, 3000 cm is 30 m",
       "# discharge rate = 10 l/s\n# distance = 3000 cm\n",
       {'y'},
       true,
       864,
       30},
      {"neither: no question", "# pumping test\n", {'y'}, false, 150, 35},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    Step step(c.Comments + TwelveRows());
    step.Keys.Bytes = c.Answer;
    // This marker shows that the answer took exactly its own bytes. Had the step read only the 0
    // of an arrow key, 72 would remain as well and the count below would be 2.
    step.Keys.Bytes.push_back('!');  // the program's next key
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    EXPECT_EQ(step.Console.Events, c.Asked ? Joined({Heading, Question}) : Heading);
    // Asked: only the marker is left. Not asked: the unused answer stays in front of it, so one
    // answer byte plus the marker makes 2.
    EXPECT_EQ(step.Keys.Bytes.size(), c.Asked ? 1u : 1u + c.Answer.size());
    // Relative tolerance, as the converted values may differ from the literals in their last
    // digits.
    EXPECT_NEAR(step.State.ParamSet[slot::DischRate], c.DischRate, 1e-12 * c.DischRate);
    EXPECT_NEAR(step.State.ParamSet[slot::PiezDist], c.PiezDist, 1e-12 * c.PiezDist);
    // Every answer reads the points.
    EXPECT_EQ(SelectedPoints(step.State).size(), 12u);
    EXPECT_TRUE(step.State.ShowObserved);
  }
}

// Running out of keys at the question has its own outcome, both with no byte at all and with half
// of a two-byte key.
TEST(ObservedData, NoAnswerKeyEndsTheStep) {
  Step step("# Q = 788 m3/d\n" + TwelveRows());
  step.Keys.Bytes.clear();
  EXPECT_EQ(step.Run(), DisplayFileOutcome::KeysExhausted);
  Step scanCodeMissing("# Q = 788 m3/d\n" + TwelveRows());
  // A 0 announces a second byte. With none following, the answer is incomplete and must not count
  // as a "no".
  scanCodeMissing.Keys.Bytes = {0};
  EXPECT_EQ(scanCodeMissing.Run(), DisplayFileOutcome::KeysExhausted);
}

// The reader's messages come before the question, with the pause between.
TEST(ObservedData, MessagesThenThePauseThenTheQuestion) {
  Step step("# Q = 788 m3/d\ntime,drawdown\n0.01,0.1\nabc,0.2\n" + Rows({{0.03, 0.3},
                                                                         {0.04, 0.4},
                                                                         {0.05, 0.5},
                                                                         {0.06, 0.6},
                                                                         {0.07, 0.7},
                                                                         {0.08, 0.8},
                                                                         {0.09, 0.9}}));
  ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
  EXPECT_EQ(step.Console.Events,
            Joined({Heading, {"Line:   line 4: 'abc' is not a number", "Delay 2000"}, Question}));
  EXPECT_EQ(step.State.StartupMessages, std::vector<std::string>{"line 4: 'abc' is not a number"});
  EXPECT_EQ(SelectedPoints(step.State).size(), 8u);
}

TEST(ObservedData, UnusableTextIsReportedWithItsReasonAndNoQuestion) {
  struct Case {
    const char* Why;
    std::string Text;
    std::vector<std::string> Before;  // reader's lines before the failure message
    std::string Reason;
  };
  const Case Cases[] = {
      {"fewer than 8 usable rows",
       "# Q = 788 m3/d\ntime,drawdown\n" + Rows({{0.01, 0.1},
                                                 {0.02, 0.2},
                                                 {0.03, 0.3},
                                                 {0.04, 0.4},
                                                 {0.05, 0.5},
                                                 {0.06, 0.6},
                                                 {0.07, 0.7}}),
       {},
       "only 7 usable rows (8 needed)"},
      {"skipped rows leave too few",
       "time,drawdown\n" +
           Rows({{0.01, 0.1},
                 {0.02, 0.2},
                 {0.03, 0.3},
                 {0.04, 0.4},
                 {0.05, 0.5},
                 {0.06, 0.6},
                 {0.07, 0.7}}) +
           "0.08,-\n",
       {"line 9: '-' is not a number"},
       "only 7 usable rows (8 needed)"},
      {"a table against distance",
       "distance,drawdown\n1,0.5\n2,0.4\n",
       {},
       "a table against distance: observations need times"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    Step step(c.Text);
    // Unusable content is reported to the user and the step still ends normally; only the state
    // and the messages tell it from success.
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    std::vector<std::string> expected = Heading;
    for (const auto& m : c.Before) expected.push_back("Line:   " + m);
    expected.push_back("Line:    File test.txt not found or can't be read or");
    expected.push_back("Line: contains too few data.");
    expected.push_back("Line:   " + c.Reason);
    // One pause follows the whole report, even when reader's lines came before the failure lines.
    expected.push_back("Delay 2000");
    EXPECT_EQ(step.Console.Events, expected);
    // Cleared by the step, since the constructor had set it.
    EXPECT_FALSE(step.State.ShowObserved);
    EXPECT_EQ(step.State.ParamSet, Defaults) << "nothing of a failed file is used";
    EXPECT_EQ(step.Keys.Bytes.size(), 1u);
    // The band repeats the failure lines with the leading spaces they have after "Line:", while
    // the reader's own lines come without their indent. The two kinds of text therefore need
    // different literals.
    std::vector<std::string> band = c.Before;
    band.push_back("    File test.txt not found or can't be read or");
    band.push_back(" contains too few data.");
    band.push_back("   " + c.Reason);
    EXPECT_EQ(step.State.StartupMessages, band);
  }
}

// 300 rows, at times 1 to 300 minutes: 200 are shown, spread in log time, first and
// last kept, with the line that says so.
TEST(ObservedData, ALongRecordIsThinnedToTwoHundred) {
  std::vector<Point> points;
  // Times strictly increase, so each time identifies one row; the search for kept points below
  // relies on that.
  for (int i = 1; i <= 300; ++i) points.push_back({i / 1440.0, 0.01 * i});
  Step step("time,drawdown\n" + Rows(points));
  ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
  const std::vector<model::Observation>& set = SelectedPoints(step.State);
  // The checks below index up to the 200th point, so a shorter list has to end the test here.
  ASSERT_EQ(set.size(), 200u);
  EXPECT_EQ(set.front().Time, points.front().Time);
  EXPECT_EQ(set.back().Time, points.back().Time);
  EXPECT_EQ(set.back().Drawdown, points.back().Drawdown);
  // Thinning must not move the last observed time: it is still that of row 300.
  EXPECT_EQ(step.State.ParamSet[slot::LastObserved], points.back().Time);
  // Every kept point is one of the rows, in order, none twice.
  int row = 0;
  for (int i = 1; i <= 200; ++i) {
    while (row < 300 && points[row].Time != set[i - 1].Time) ++row;
    // The row index only moves forward and steps past each match, so a repeated or misplaced point
    // runs it to 300. Stopping here also keeps points[row] from being read past the end.
    ASSERT_LT(row, 300) << "point " << i << " is not a row after the previous one";
    EXPECT_EQ(set[i - 1].Drawdown, points[row].Drawdown);
    ++row;
  }
  // Even in log time the early minutes, each a large step, are all kept: the first 20
  // rows span more than a decade of the 2.5 decades.
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(set[i - 1].Time, points[i - 1].Time);
  EXPECT_EQ(step.Console.Events,
            Joined({Heading, {"Line:   read 300 observations, showing 200", "Delay 2000"}}));
  EXPECT_EQ(step.State.StartupMessages,
            std::vector<std::string>{"read 300 observations, showing 200"});

  // The limit itself: exactly 200 rows are all kept, and no message or pause appears.
  points.resize(200);
  Step exact("time,drawdown\n" + Rows(points));
  ASSERT_EQ(exact.Run(), DisplayFileOutcome::Done);
  EXPECT_EQ(SelectedPoints(exact.State).size(), 200u);
  EXPECT_EQ(exact.Console.Events, Heading);
  EXPECT_TRUE(exact.State.StartupMessages.empty());
}

// The bytes decide, not the name.
TEST(ObservedData, TheContentChoosesTheReader) {
  using kelmo::test::DisplayFile;
  using kelmo::test::Series;
  struct Case {
    const char* Name;
    std::string Bytes;
    bool AsText;
  };
  // The names are chosen to mislead: display file bytes under text names, and text under the name
  // obs.CTD or one with no extension.
  const Case Cases[] = {
      {"obs.CTD", TwelveRows(), true},
      {"obs.csv", DisplayFile(42, Series(10, 175)), false},
      {"obs.txt", DisplayFile(42, Series(10, 175)), false},
      {"obs", TwelveRows(), true},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    Step step(c.Bytes, c.Name);
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    // A display file always asks; the text has no Q or r, so it does not.
    bool asked = false;
    for (const auto& event : step.Console.Events) asked = asked || event == "Text: (y/n)? ";
    EXPECT_EQ(asked, !c.AsText);
    // The counts differ on purpose, 12 rows against a series of 10, so the result shows which
    // reader ran.
    EXPECT_EQ(SelectedPoints(step.State).size(), c.AsText ? 12u : 10u);
    // The display file's 175 is applied by the 'y' that Step has ready; the text has no discharge,
    // so the default stays.
    EXPECT_EQ(step.State.ParamSet[slot::DischRate], c.AsText ? 150 : 175);
  }
}

// The table that key 7 writes reads back as the curve it holds, to its six decimals.
TEST(ObservedData, TheCurveTableOfKeySevenReadsBack) {
  // The table is filled and read from index 1; entry 0 stays zero and is not compared.
  model::CurveTable curve{};
  // Below the 200 at which thinning starts, so the points can be compared one to one with the
  // curve. Times double every four entries, from 0.001 to about 371 days.
  const int count = 75;
  for (int i = 1; i <= count; ++i)
    curve[i] = {0.001 * std::pow(2.0, (i - 1) / 4.0), 0.05 * std::log(1.0 + i)};
  FakeFileSystem written;
  // The writer has to return a value that tests false before its output is used.
  ASSERT_FALSE(datafiles::WriteDataFiles(written, count, curve, Defaults, model::Theis, false));
  for (const char* name : {"KelmoOut.csv", "KelmoOut.txt"}) {
    SCOPED_TRACE(name);
    // at() throws if the writer made no file of this name, where operator[] would quietly supply
    // an empty one.
    Step step(written.Files.at(name), name);
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    const std::vector<model::Observation>& points = SelectedPoints(step.State);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      // Half a unit of the sixth decimal is the most that rounding can cost: the second time,
      // 0.0011892, is written as 0.001189, off by about 2e-7.
      EXPECT_NEAR(points[i - 1].Time, curve[i].Abscissa, 5e-7);
      EXPECT_NEAR(points[i - 1].Drawdown, curve[i].Drawdown, 5e-7);
    }
    // The written header must be clear enough to the reader that it gives no message, and no
    // question follows.
    EXPECT_EQ(step.Console.Events, Heading);
  }
}

// ---- Axis ranges -------------------------------------------------------------------

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Used with NaN for observations that cannot be placed on an axis.
constexpr double Inf = std::numeric_limits<double>::infinity();

// Each case puts observations into a state with a known range, widens it, and compares all four
// limits. A limit that already holds the points must come back unchanged.
TEST(ObservedData, RangesWidenOnlyToHoldTheObservations) {
  struct Case {
    const char* Why;
    model::GraphType Scale;
    std::vector<Point> Observed;
    display::PlotRange Before, After;
    // Defaults for the usual case, so only the rows about hidden observations or distance plots
    // spell them out.
    bool Show = true, Distance = false;
  };
  // The order is XMin, XMax, YMin, YMax.
  const display::PlotRange Semi{1e-2, 1e3, 0, 2}, Log{1e-2, 1e3, 0.01, 10}, Lin{0, 300, 0, 2};
  // On a log axis limits move to whole decades: 3e-5 gives 1e-5, 5e4 gives 1e5, and 23 on a log
  // drawdown axis gives 100. On a linear one they move to round steps: 450 gives 500 and 2.05
  // gives 3. In the last case a pair with one unusable value is ignored whole: the 50 beside a NaN
  // time does not raise the drawdown limit.
  const std::vector<Case> Cases = {
      {"none observed", model::Semilog, {}, Semi, Semi},
      {"all inside, ends included", model::Semilog, {{0.01, 0}, {5, 1}, {1000, 2}}, Semi, Semi},
      {"not shown", model::Semilog, {{1e-4, 5}}, Semi, Semi, false},
      {"against distance", model::Semilog, {{1e-4, 5}}, Semi, Semi, true, true},
      {"first time below the axis: the power of ten at or below it",
       model::Semilog,
       {{3e-5, 0.1}, {1, 1}},
       Semi,
       {1e-5, 1e3, 0, 2}},
      {"a first time that is a power of ten",
       model::Semilog,
       {{1e-4, 0.1}, {1, 1}},
       Semi,
       {1e-4, 1e3, 0, 2}},
      {"just below a power of ten", model::Semilog, {{0.00999, 0.1}}, Semi, {1e-3, 1e3, 0, 2}},
      {"largest drawdown above the axis: the next round value",
       model::Semilog,
       {{1, 2.3}, {2, 0.5}},
       Semi,
       {1e-2, 1e3, 0, 3}},
      {"last time beyond the axis", model::Semilog, {{1, 1}, {5e4, 1}}, Semi, {1e-2, 1e5, 0, 2}},
      {"log/log: decades up", model::LogLog, {{1e-3, 23}, {2000, 1}}, Log, {1e-3, 1e4, 0.01, 100}},
      {"linear: round multiples, zero stays the start",
       model::Linear,
       {{1e-4, 0.012}, {450, 2.05}},
       Lin,
       {0, 500, 0, 3}},
      {"square root: as linear", model::Root, {{0.5, 3.6}}, Lin, {0, 300, 0, 4}},
      {"values with no place on the axes widen nothing",
       model::Semilog,
       {{NaN, 50}, {Inf, 1}, {-1, 1}, {0, 1}, {1, NaN}, {2, Inf}, {3, -Inf}},
       Semi,
       Semi},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    ModelState state;
    state.GraphType = c.Scale;
    state.ShowObserved = c.Show;
    state.DistanceMode = c.Distance;
    // The well is put in directly, without SetWells, so that WidenToObserved is tested alone.
    state.Wells = {{"obs", 0, {}}};
    for (const auto& p : c.Observed) state.Wells[0].Points.push_back({p.Time, p.Drawdown});
    state.PlotRange = c.Before;
    WidenToObserved(state);
    // Compared exactly, so a decade limit must be the same double as the literal, with no rounding
    // left over from logarithms.
    EXPECT_EQ(state.PlotRange.XMin, c.After.XMin);
    EXPECT_EQ(state.PlotRange.XMax, c.After.XMax);
    EXPECT_EQ(state.PlotRange.YMin, c.After.YMin);
    EXPECT_EQ(state.PlotRange.YMax, c.After.YMax);
  }
}

// A well handed more points than the table holds keeps the first TableSize: the one
// after them, far beyond the axes, widens nothing.
TEST(ObservedData, AWellKeepsOnlyTheTable) {
  ModelState state;
  state.ShowObserved = true;
  state.PlotRange = {1e-2, 1e3, 0, 2};
  std::vector<model::Observation> points(model::TableSize, {1, 1});
  // If this extra point were kept, it would show in three places: the count, a last time of 1e5
  // instead of 1, and wider limits on both axes.
  points.push_back({1e5, 50});
  // SetWells does the cutting and also sets LastObserved, which therefore has to come from the
  // last point kept.
  SetWells(state, {{"obs", 20, points}});
  WidenToObserved(state);
  EXPECT_EQ(SelectedPoints(state).size(), static_cast<std::size_t>(model::TableSize));
  EXPECT_EQ(state.ParamSet[slot::LastObserved], 1);
  EXPECT_EQ(state.PlotRange.XMax, 1e3);
  EXPECT_EQ(state.PlotRange.YMax, 2);
}

// The default model (Theis, semilog): its frame runs from 0.01 to 1000 days and up to
// 2 m. An observation at 0.0002 days, left of that frame, and one of 2.5 m, below it,
// both get a marker inside the box; the curve's samples are those without them.
TEST(ObservedData, ObservationsOutsideTheSpecifiedFrameGetTheirMarkers) {
  FakeConsole console;
  // Runs the same drawing sequence for both states, so that any difference between them comes from
  // the observations. RedrawGraph goes first, and SampleCurve then works with the state it leaves.
  auto graph = [&console](ModelState& state, platform::FrameBuffer& frame) {
    display::CurvePlotter plotter(frame);
    RedrawGraph(state, console, frame);
    SampleCurve(state, console, plotter);
  };
  ModelState plain;
  platform::FrameBuffer plainFrame;
  graph(plain, plainFrame);
  // Pins the frame the rest of the test builds on. If the default range changes, the observations
  // may no longer lie outside it and the test should stop here.
  ASSERT_EQ(plain.PlotRange.XMin, 1e-2);
  ASSERT_EQ(plain.PlotRange.XMax, 1e3);
  ASSERT_EQ(plain.PlotRange.YMax, 2);

  ModelState state;
  state.ShowObserved = true;
  state.Wells = {{"obs", 0, {{0.0002, 0.5}, {100, 2.5}}}};
  // Set by hand to the last time, as the wells are assigned without SetWells.
  state.ParamSet[slot::LastObserved] = 100;
  platform::FrameBuffer frame;
  graph(state, frame);
  // 0.0002 lies between 1e-4 and 1e-3, so the axis starts at 1e-4; 2.5 raises the drawdown limit
  // from 2 to 3. The other two limits stay.
  EXPECT_EQ(state.PlotRange.XMin, 1e-4);
  EXPECT_EQ(state.PlotRange.XMax, 1e3);
  EXPECT_EQ(state.PlotRange.YMin, 0);
  EXPECT_EQ(state.PlotRange.YMax, 3);

  // Centres in the 550 x 286 pixel box from (50, 14), drawdown growing downwards:
  // x = 50 + 550 (lg t + 4) / 7, y = 14 + 286 s / 3, rounded: (0.0002, 0.5) ->
  // (73.65, 61.67), (100, 2.5) -> (521.43, 252.33).
  struct Marker {
    int X, Y;
  };
  for (const Marker m : {Marker{74, 62}, Marker{521, 252}}) {
    SCOPED_TRACE(std::to_string(m.X) + ", " + std::to_string(m.Y));
    // The 5 x 5 pixels around each centre must all have the marker colour, and they are read after
    // SampleCurve, so the curve may not cover them.
    for (int x = m.X - 2; x <= m.X + 2; ++x)
      for (int y = m.Y - 2; y <= m.Y + 2; ++y)
        EXPECT_EQ(frame.GetPixel(x, y), display::colour::LightBlue) << x << ", " << y;
  }
  // Only the axes moved: the samples, and so the tables of key 7, are the same.
  EXPECT_EQ(state.PointsCount, plain.PointsCount);
  // Samples are numbered from 1. They are compared exactly, because widened axes must not shift
  // the times at which the curve is computed.
  for (int i = 1; i <= plain.PointsCount; ++i) {
    EXPECT_EQ(state.CurveTable[i].Abscissa, plain.CurveTable[i].Abscissa);
    EXPECT_EQ(state.CurveTable[i].Drawdown, plain.CurveTable[i].Drawdown);
  }
}

// Observations inside the specified frame leave every pixel of it as the plain frame,
// apart from their own markers.
TEST(ObservedData, ObservationsInsideLeaveTheSpecifiedFrame) {
  FakeConsole console;
  auto frameOf = [&console](ModelState& state, platform::FrameBuffer& frame) {
    RedrawGraph(state, console, frame);
  };
  ModelState plain, observed;
  observed.ShowObserved = true;
  // Both points lie on the limits: (0.01, 0) is the top left corner and (200, 2) is on the lower
  // edge. Limits count as inside, so neither may widen the frame.
  observed.Wells = {{"obs", 0, {{0.01, 0}, {200, 2}}}};
  observed.ParamSet[slot::LastObserved] = 200;
  platform::FrameBuffer a, b;
  frameOf(plain, a);
  frameOf(observed, b);
  EXPECT_EQ(observed.PlotRange.XMin, plain.PlotRange.XMin);
  EXPECT_EQ(observed.PlotRange.XMax, plain.PlotRange.XMax);
  EXPECT_EQ(observed.PlotRange.YMin, plain.PlotRange.YMin);
  EXPECT_EQ(observed.PlotRange.YMax, plain.PlotRange.YMax);
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
  // Only RedrawGraph has run here, without SampleCurve, and the whole 640 x 480 picture must match
  // pixel for pixel.
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace kelmo::control
