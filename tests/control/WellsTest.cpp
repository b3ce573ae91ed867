// Several observation wells: line 16 split into files, the start-up step over several
// files, the selected well and key W, the wells at Time against distance, the ranges over
// every well, the colours, the markers at the pixels the transforms give and the legend.

#include "control/Wells.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "control/CurveSampling.h"
#include "control/DisplayFile.h"
#include "control/Fakes.h"
#include "control/ObservedData.h"
#include "control/PlotRanges.h"
#include "control/Settings.h"
#include "control/StartUp.h"
#include "control/WellsView.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "display/Markers.h"
#include "display/Transforms.h"
#include "observations/DisplayFileBytes.h"
#include "platform/FrameBuffer.h"
#include "platform/NullConsole.h"
#include "support/FakeClock.h"

namespace kelmo::control {
namespace {

using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;
namespace slot = model::slot;
namespace colour = display::colour;

// By slot: transmissivity 60 in slot 1, storage coefficient 0.05 in slot 2, DischRate 150,
// PiezDist 35. The start-up tests look for 150 and 35 as the sign that no file supplied Q or r, so
// the Q and r in the fake files must differ from them.
constexpr model::ParamSet Defaults = {0, 60, 0.05, 150, 35, 50, 10, 100, 100, 10};

struct Point {
  double Time, Drawdown;
};

// n points at times first, 2 first, 4 first, ... with drawdowns step, 2 step, 3 step, ...
std::vector<Point> Doubling(int n, double first, double step) {
  // Doubling(8, 0.1, 0.1) gives times 0.1, 0.2, ... 12.8 and drawdowns 0.1, 0.2, ... 0.8.
  // Multiplying a double by 2 is exact, so the last time equals the literal 12.8 and tests may
  // compare times with EXPECT_EQ.
  std::vector<Point> points;
  double t = first;
  for (int i = 1; i <= n; ++i, t *= 2) points.push_back({t, step * i});
  return points;
}

// A CSV file "time,drawdown" of the points after the comment lines, printed to read back
// as the same doubles.
std::string Csv(const std::string& comments, const std::vector<Point>& points) {
  std::string text = comments + "time,drawdown\n";
  char line[96];
  for (const auto& p : points) {
    // 17 significant digits are enough to restore a binary64 value exactly, which the exact
    // comparisons in ExpectPoints need. The 96 bytes leave room for two such numbers with sign and
    // exponent.
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", p.Time, p.Drawdown);
    text += line;
  }
  return text;
}

// The same q goes into every record, so the file offers a single discharge. The bytes must be
// stored under a .ctd name in these tests, while Csv text goes under .txt or .csv.
std::string DisplayFileOf(double r, const std::vector<Point>& points, double q = 200) {
  std::vector<kelmo::test::Rec> records;
  for (const auto& p : points) records.push_back({p.Time, p.Drawdown, q});
  return kelmo::test::DisplayFile(r, records);
}

// The start-up step over the files in a fake folder, line 16 given, answer keys ready.
struct Step {
  FakeConsole Console;
  FakeKeyboard Keys;
  FakeFileSystem Files;
  ModelState State;

  // Keys holds the answers that Run may read, one byte per question. Tests look at what is left in
  // Keys afterwards to see whether a question was asked at all.
  explicit Step(const std::string& line, std::initializer_list<std::uint8_t> keys = {'y'})
      : Keys(keys) {
    State.DisplayFileName = line;
    State.ShowObserved = true;  // as after a parameter file that opened
    State.ParamSet = Defaults;
  }
  DisplayFileOutcome Run() { return LoadDisplayFile(State, Console, Keys, Files); }
  // Counts the prompt as a whole console event, so it must match the program's text to the last
  // space.
  int Questions() const {
    int count = 0;
    for (const auto& event : Console.Events) count += event == "Text: (y/n)? ";
    return count;
  }
  // The whole line is compared, leading blanks included. That is why callers put three spaces
  // before a message that StartupMessages holds without them.
  bool Said(const std::string& line) const {
    for (const auto& got : Console.Lines())
      if (got == line) return true;
    return false;
  }
};

// Exact equality is intended, since the points should survive the trip through the file unchanged.
// The size is asserted first because the loop indexes both vectors; a failed ASSERT leaves only
// this helper, and the calling test goes on.
void ExpectPoints(const ObservationWell& well, const std::vector<Point>& points) {
  ASSERT_EQ(well.Points.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(well.Points[i].Time, points[i].Time) << i;
    EXPECT_EQ(well.Points[i].Drawdown, points[i].Drawdown) << i;
  }
}

TEST(WellFiles, LineSixteenSplitsAtSemicolonsOnly) {
  struct Case {
    const char* Line;
    std::vector<std::string> Names;
  };
  // One semicolon changes the rule. Without it the text is a single name, kept with its blanks
  // even when empty, so "" gives one empty name. With it the pieces are trimmed and empty ones
  // dropped, so ";b.txt; ;" gives b.txt alone and ";" gives no name.
  const Case Cases[] = {
      {"a.txt", {"a.txt"}},
      {"a.txt  ", {"a.txt  "}},  // one name is kept as written
      {"  a.txt", {"  a.txt"}},
      {"a.txt;b.txt;c.CTD", {"a.txt", "b.txt", "c.CTD"}},
      {" a.txt ;  b.txt;c.CTD  ", {"a.txt", "b.txt", "c.CTD"}},
      {"my well.txt;other well.ctd", {"my well.txt", "other well.ctd"}},
      {"a.txt;", {"a.txt"}},
      {";b.txt; ;", {"b.txt"}},
      {";", {}},
      {"", {""}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(ObservationFileNames(c.Line), c.Names);
  }
}

TEST(WellFiles, ShortNumbers) {
  struct Case {
    double Value;
    const char* Text;
  };
  const Case Cases[] = {{30, "30"},       {12.5, "12.5"},     {0.25, "0.25"}, {150, "150"},
                        {99.96, "100"},   {1.005, "1"},       {0.0004, "0"},  {-2.5, "-2.5"},
                        {1234.6, "1235"}, {2.5e9, "2.5e+09"}, {-0.0001, "0"}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(ShortNumber(c.Value), c.Text);
  }
}

// Two text files and a display file: three wells, each with its own r and points.
TEST(WellFiles, ThreeFilesGiveThreeWellsWithTheirDistancesAndPoints) {
  const std::vector<Point> a = Doubling(10, 0.01, 0.1), b = Doubling(9, 0.02, 0.05),
                           c = Doubling(12, 0.005, 0.02);
  for (const std::uint8_t answer : {'y', 'n'}) {
    SCOPED_TRACE(answer);
    Step step("a.txt;b.txt;c.CTD", {answer});
    step.Files.Files["a.txt"] = Csv("# Q = 788 m3/d\n# r = 30 m\n# well = P1\n", a);
    step.Files.Files["b.txt"] = Csv("# r = 90 m\n", b);
    step.Files.Files["c.CTD"] = DisplayFileOf(150, c, 788);
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    ASSERT_EQ(step.State.Wells.size(), 3u);
    const std::vector<ObservationWell>& wells = step.State.Wells;
    EXPECT_EQ(wells[0].Name, "P1");
    EXPECT_EQ(wells[1].Name, "b.txt");
    EXPECT_EQ(wells[2].Name, "c.CTD");
    EXPECT_EQ(wells[0].Distance, 30);
    EXPECT_EQ(wells[1].Distance, 90);
    EXPECT_EQ(wells[2].Distance, 150);
    ExpectPoints(wells[0], a);
    ExpectPoints(wells[1], b);
    ExpectPoints(wells[2], c);
    // The first well is selected: its points are the graph's.
    EXPECT_EQ(SelectedWell(step.State), &wells[0]);
    ExpectPoints(*SelectedWell(step.State), a);
    EXPECT_EQ(step.State.ParamSet[slot::LastObserved], a.back().Time);
    EXPECT_EQ(step.State.ParamSet[slot::PiezDist], 30) << "the distance is the well's own";
    EXPECT_TRUE(step.State.ShowObserved);
    // One question for all the files, on Q.
    EXPECT_EQ(step.Questions(), 1);
    EXPECT_EQ(step.State.ParamSet[slot::DischRate], answer == 'y' ? 788 : 150);
    EXPECT_TRUE(step.Keys.Bytes.empty());
    EXPECT_TRUE(step.State.StartupMessages.empty());
  }
}

// Each well says whether its distance was given, by its file or by its settings; a
// well without one stands at PiezDist with a message and counts as not given.
TEST(WellFiles, EachWellSaysWhetherItsDistanceWasGiven) {
  const std::vector<Point> points = Doubling(8, 0.01, 0.1);
  Step step("a.txt;b.txt;c.txt", {'y'});
  step.Files.Files["a.txt"] = Csv("# r = 30 m\n", points);
  step.Files.Files["b.txt"] = Csv("", points);
  step.Files.Files["c.txt"] = Csv("", points);
  const Settings settings = ParseSettings("[file b.txt]\nr = 40 m\n", 17);
  ASSERT_EQ(LoadDisplayFile(step.State, step.Console, step.Keys, step.Files, settings),
            DisplayFileOutcome::Done);
  ASSERT_EQ(step.State.Wells.size(), 3u);
  struct Expected {
    double Distance;
    bool Given;
  };
  const Expected Wells[] = {{30, true}, {40, true}, {Defaults[slot::PiezDist], false}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(step.State.Wells[i].Name);
    EXPECT_EQ(step.State.Wells[i].Distance, Wells[i].Distance);
    EXPECT_EQ(step.State.Wells[i].DistanceGiven, Wells[i].Given);
  }
}

TEST(WellFiles, TextFileWithAWellColumnGivesItsWells) {
  const std::string file =
      "# Q = 500 m3/d\n# r_P1 = 25 m\n# r_P2 = 80 m\nwell,time,drawdown\n"
      "P1,0.01,0.30\nP2,0.01,0.05\nP1,0.02,0.40\nP2,0.02,0.09\nP1,0.04,0.50\nP2,0.04,0.13\n"
      "P1,0.08,0.60\nP2,0.08,0.17\nP1,0.16,0.70\nP2,0.16,0.21\nP1,0.32,0.80\nP2,0.32,0.25\n"
      "P1,0.64,0.90\nP2,0.64,0.29\nP1,1.28,1.00\nP2,1.28,0.33\n";
  // Named alone on line 16, and as one of two files.
  for (const char* line : {"wells.csv", "wells.csv;more.txt"}) {
    SCOPED_TRACE(line);
    Step step(line);
    step.Files.Files["wells.csv"] = file;
    step.Files.Files["more.txt"] = Csv("# r = 200 m\n", Doubling(8, 0.01, 0.01));
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    const std::vector<ObservationWell>& wells = step.State.Wells;
    ASSERT_EQ(wells.size(), std::string(line) == "wells.csv" ? 2u : 3u);
    EXPECT_EQ(wells[0].Name, "P1");
    EXPECT_EQ(wells[1].Name, "P2");
    EXPECT_EQ(wells[0].Distance, 25);
    EXPECT_EQ(wells[1].Distance, 80);
    ASSERT_EQ(wells[1].Points.size(), 8u);
    EXPECT_EQ(wells[1].Points[7].Time, 1.28);
    EXPECT_EQ(wells[1].Points[7].Drawdown, 0.33);
    ASSERT_EQ(SelectedPoints(step.State).size(), 8u);
    EXPECT_EQ(SelectedPoints(step.State)[7].Drawdown, 1.00);
    EXPECT_EQ(step.State.ParamSet[slot::PiezDist], 25);
    EXPECT_EQ(step.State.ParamSet[slot::DischRate], 500);
    EXPECT_EQ(step.Questions(), 1);
  }
}

// Nine files of one well each, and three files of three wells each: the first eight.
TEST(WellFiles, MoreThanEightWellsKeepTheFirstEightWithAMessage) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;
  };
  // Both sets hold wells W1 to W9 with r = 10, 20, ... 90 m. The limit must therefore cut the list
  // of wells, not the list of files: in the second set it falls inside the third file.
  std::vector<std::pair<std::string, std::string>> nine, threeByThree;
  for (int i = 1; i <= 9; ++i) {
    const std::string n = std::to_string(i), r = std::to_string(10 * i);
    nine.push_back({"w" + n + ".txt",
                    Csv("# r = " + r + " m\n# well = W" + n + "\n", Doubling(8, 0.01, 0.01 * i))});
  }
  for (int f = 0; f < 3; ++f) {
    std::string text = "well,r,time,drawdown\n";
    for (int k = 1; k <= 8; ++k)
      for (int w = 1; w <= 3; ++w) {
        // Numbers the wells across the files: file 1, well 2 gives 3 x 1 + 2 = 5, so W5 at 50 m.
        // File 2, well 3 gives 9, the one that is dropped.
        const int i = 3 * f + w;
        text += std::string("W") + std::to_string(i) + "," + std::to_string(10 * i) + "," +
                std::to_string(0.01 * k) + "," + std::to_string(0.01 * i * k) + "\n";
      }
    threeByThree.push_back({"f" + std::to_string(f) + ".csv", text});
  }
  const Case Cases[] = {{"nine files", nine}, {"three files of three wells", threeByThree}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::string line;
    for (const auto& [name, bytes] : c.Files) line += (line.empty() ? "" : ";") + name;
    Step step(line, {'n'});
    for (const auto& [name, bytes] : c.Files) step.Files.Files[name] = bytes;
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    ASSERT_EQ(step.State.Wells.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(step.State.Wells[i].Name, std::string("W") + std::to_string(i + 1));
      EXPECT_EQ(step.State.Wells[i].Distance, 10 * (i + 1));
    }
    // The same text goes to two places: the console, indented by three spaces, and
    // StartupMessages, where it stands alone.
    const std::string message = "9 observation wells read, the first 8 are shown";
    EXPECT_TRUE(step.Said("   " + message));
    EXPECT_EQ(step.State.StartupMessages, std::vector<std::string>{message});
    // The pause comes last, after the message, so that it can be read before the graph replaces
    // the text screen.
    EXPECT_EQ(step.Console.Events.back(), "Delay 2000");
    EXPECT_EQ(step.Questions(), 0) << "no file gives Q";
  }
}

// A file that is missing, one with too few records, one without r: the others are used,
// each problem said once, in the text phase and in the band.
TEST(WellFiles, FilesThatCannotBeUsedAreNamedAndTheOthersShown) {
  // Only good.txt and nor.txt can give wells. They stand first and last on the line, so the
  // loading has to carry on past two failures in a row.
  Step step("good.txt;missing.txt;short.ctd;nor.txt", {'y'});
  step.Files.Files["good.txt"] = Csv("# r = 30 m\n", Doubling(8, 0.01, 0.1));
  // Five records are read without trouble but are fewer than the 8 needed, so this file fails on
  // its count and not on its format.
  step.Files.Files["short.ctd"] = DisplayFileOf(60, Doubling(5, 0.01, 0.1));
  step.Files.Files["nor.txt"] = Csv("", Doubling(9, 0.01, 0.05));
  ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
  ASSERT_EQ(step.State.Wells.size(), 2u);
  EXPECT_EQ(step.State.Wells[1].Name, "nor.txt");
  // A well without r is kept, at the 35 m of Defaults, and a message says so.
  EXPECT_EQ(step.State.Wells[1].Distance, 35) << "the parameter file's PiezDist";
  const std::vector<std::string> messages = {
      "missing.txt: not found or can't be read", "short.ctd: only 5 usable records (8 needed)",
      "nor.txt: no r in its file, PiezDist 35 m of KelmoIn.txt used"};
  EXPECT_EQ(step.State.StartupMessages, messages);
  for (const auto& m : messages) EXPECT_TRUE(step.Said("   " + m)) << m;
  EXPECT_EQ(step.Questions(), 0) << "no file gives Q";
  EXPECT_EQ(step.State.ParamSet[slot::DischRate], 150);
  // The 'y' is still waiting: with no Q on offer, nothing may read a key.
  EXPECT_EQ(step.Keys.Bytes.size(), 1u);
}

TEST(WellFiles, NoUsableFileReportsTheDisplayFileAndShowsNothing) {
  Step step("x.txt;y.txt");
  ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
  EXPECT_FALSE(step.State.ShowObserved);
  EXPECT_TRUE(step.State.Wells.empty());
  EXPECT_EQ(SelectedWell(step.State), nullptr);
  EXPECT_TRUE(step.Said("    File x.txt;y.txt not found or can't be read or"));
  EXPECT_TRUE(step.Said("   no observation well could be used"));
  EXPECT_EQ(step.Questions(), 0);
}

// One well left of several files is shown as one file's: a list of one, its own r.
TEST(WellFiles, OneUsableWellOfSeveralFilesIsShownAsOne) {
  Step step("a.txt;missing.txt", {'n'});
  step.Files.Files["a.txt"] = Csv("# Q = 788 m3/d\n# r = 30 m\n", Doubling(8, 0.01, 0.1));
  ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
  ASSERT_EQ(step.State.Wells.size(), 1u);
  EXPECT_FALSE(SeveralWells(step.State));
  EXPECT_EQ(SelectedPoints(step.State).size(), 8u);
  EXPECT_EQ(step.State.ParamSet[slot::PiezDist], 30);
  EXPECT_EQ(step.State.ParamSet[slot::DischRate], 150);
}

// A name without ';' is read exactly as before: its own question, the name as written,
// one well.
TEST(WellFiles, OneNameIsReadAsBefore) {
  const std::vector<Point> a = Doubling(10, 0.01, 0.1);
  for (const char* name : {"a.txt", "a.txt  ", "a.txt ;"}) {
    SCOPED_TRACE(name);
    Step step(name);
    const std::string opened = std::string(name) == "a.txt ;" ? "a.txt" : name;
    step.Files.Files[opened] = Csv("# Q = 788 m3/d\n# r = 30 m\n", a);
    ASSERT_EQ(step.Run(), DisplayFileOutcome::Done);
    const std::vector<std::string> expected = {
        "ClrScr",
        "TextColor 3",
        "TextBackground 0",
        "Line:                         Kelmo",
        "Line:",
        "Line:   About to read display file " + opened + ".  Should Q and R",
        "Line: values from this file take precedence over those in KelmoIn.txt?",
        "Text: (y/n)? "};
    EXPECT_EQ(step.Console.Events, expected);
    ASSERT_EQ(step.State.Wells.size(), 1u);
    ExpectPoints(step.State.Wells[0], a);
    EXPECT_EQ(step.State.ParamSet[slot::PiezDist], 30);
    EXPECT_EQ(step.State.ParamSet[slot::DischRate], 788);
  }
}

// Three wells of 8 points, at 30, 90 and 150 m.
ModelState ThreeWells() {
  ModelState state;
  state.ShowObserved = true;
  const double distances[] = {30, 90, 150};
  std::vector<ObservationWell> wells;
  for (int w = 0; w < 3; ++w) {
    ObservationWell well{std::string("P") + std::to_string(w + 1), distances[w], {}};
    for (const Point& p : Doubling(8, 0.1, 0.1 / (w + 1)))
      well.Points.push_back({p.Time, p.Drawdown});
    wells.push_back(well);
  }
  SetWells(state, std::move(wells));
  return state;
}

// Reading the files of line 16 on a fake clock: each file names itself once reading them
// has taken more than half a second, checked before a file is fetched and again before
// it is parsed. The lines are progress, not messages for the graph screen.
TEST(ReadingProgress, AppearsOnceTheFilesTakeLongerThanHalfASecond) {
  struct Case {
    const char* Name;
    std::vector<std::int64_t> Costs;  // ms to fetch each file; a file of 0 ms is missing
    std::vector<std::string> Expected;
  };
  const auto reading = [](int k, int n) {
    return "Reading w" + std::to_string(k) + ".txt (" + std::to_string(k) + " of " +
           std::to_string(n) + ") ...";
  };
  const std::vector<Case> Cases = {
      {"quick files", {1, 1, 1}, {}},
      {"one quick file", {1}, {}},
      {"eight files of 200 ms",
       {200, 200, 200, 200, 200, 200, 200, 200},
       {reading(3, 8), reading(4, 8), reading(5, 8), reading(6, 8), reading(7, 8), reading(8, 8)}},
      {"exactly half a second is quiet", {250, 250, 250}, {reading(3, 3)}},
      {"a slow first file", {2000, 1, 1}, {reading(1, 3), reading(2, 3), reading(3, 3)}},
      {"one slow file", {600}, {reading(1, 1)}},
      {"a missing file is named too", {600, 0, 1}, {reading(1, 3), reading(2, 3), reading(3, 3)}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::string line;
    kelmo::test::FakeClock clock;
    Step step("");
    kelmo::test::TimedFileSystem files(step.Files, clock);
    for (std::size_t i = 0; i < c.Costs.size(); ++i) {
      const std::string name = std::string("w").append(std::to_string(i + 1)).append(".txt");
      if (i > 0) line += ';';
      line += name;
      files.Costs[name] = c.Costs[i];
      if (c.Costs[i] > 0) step.Files.Files[name] = Csv("", Doubling(10, 0.01, 0.1));
    }
    step.State.DisplayFileName = line;
    ASSERT_EQ(LoadDisplayFile(step.State, step.Console, step.Keys, files, Settings{}, clock),
              DisplayFileOutcome::Done);
    std::vector<std::string> progress;
    for (const auto& said : step.Console.Lines())
      if (said.rfind("Reading ", 0) == 0) progress.push_back(said);
    EXPECT_EQ(progress, c.Expected);
    for (const auto& message : step.State.StartupMessages)
      EXPECT_NE(message.rfind("Reading ", 0), 0u) << message;
    std::size_t present = 0;
    for (const auto cost : c.Costs) present += cost > 0;
    EXPECT_EQ(step.State.Wells.size(), present);
  }
}

// The start-up sequence times the reading on the platform's clock.
TEST(ReadingProgress, StartUpUsesThePlatformClock) {
  kelmo::test::FakeClock clock;
  test::FakePlatform p;
  kelmo::test::TimedFileSystem files(p.Files, clock);
  std::string parameterFile;
  for (const char* line : {"Theis", "Semilog", "Time", "60", "0.05", "200", "20", "50", "10", "100",
                           "100", "10", "0.000694444", "1", "75", "a.txt;b.txt"})
    parameterFile += std::string(line) + "\r\n";
  p.Files.Files["KelmoIn.txt"] = parameterFile;
  p.Files.Files["a.txt"] = Csv("", Doubling(10, 0.01, 0.1));
  p.Files.Files["b.txt"] = Csv("", Doubling(10, 0.01, 0.1));
  files.Costs["a.txt"] = 700;
  Platform platform{p.Frame, p.Console, p.TextKeys, p.Screen, files, &clock};
  p.Screen.KeyScript.Bytes = {27};
  EXPECT_EQ(RunKelmo(platform), RunEnd::Finished);
  std::vector<std::string> progress;
  for (const auto& said : p.Console.Lines())
    if (said.rfind("Reading ", 0) == 0) progress.push_back(said);
  EXPECT_EQ(progress,
            (std::vector<std::string>{"Reading a.txt (1 of 2) ...", "Reading b.txt (2 of 2) ..."}));
}

TEST(SelectedWell, KeyWMovesTheSelectionAndPiezDistFollows) {
  ModelState state = ThreeWells();
  EXPECT_EQ(state.ParamSet[slot::PiezDist], 30);
  state.ParamSet[slot::PiezDist] = 32;  // Up and Down change the selected well's r
  const struct {
    std::size_t Selected;
    double PiezDist;
    double LastDrawdown;
  } Steps[] = {{1, 90, 0.4}, {2, 150, 0.8 / 3}, {0, 32, 0.8}, {1, 90, 0.4}};
  for (const auto& s : Steps) {
    EXPECT_TRUE(SelectNextWell(state));
    SCOPED_TRACE(s.Selected);
    EXPECT_EQ(SelectedIndex(state), s.Selected);
    EXPECT_EQ(state.ParamSet[slot::PiezDist], s.PiezDist);
    ASSERT_EQ(SelectedPoints(state).size(), 8u);
    EXPECT_DOUBLE_EQ(SelectedPoints(state).back().Drawdown, s.LastDrawdown);
    EXPECT_EQ(state.ParamSet[slot::LastObserved], 12.8);
    EXPECT_TRUE(state.KeyMessages.empty());
  }
  EXPECT_EQ(state.Wells[0].Distance, 32) << "kept when the well was left";
  EXPECT_EQ(WellDistance(state, 0), 32);
  EXPECT_EQ(WellDistance(state, 2), 150);
}

TEST(SelectedWell, KeyWWithOneWellOrNoneOnlySaysSo) {
  struct Case {
    const char* Name;
    bool Observed;
    const char* Line;
  };
  const Case Cases[] = {
      {"one well", true,
       "One observation well: key W chooses among several (line 16: a.txt;b.txt)"},
      {"none", false, "No observation wells: key W chooses among several (line 16: a.txt;b.txt)"}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.ShowObserved = c.Observed;
    if (c.Observed) ShowObservations(state, std::vector<model::Observation>(8, {1, 1}));
    const model::ParamSet before = state.ParamSet;
    EXPECT_FALSE(SelectNextWell(state));
    EXPECT_EQ(state.ParamSet, before);
    EXPECT_EQ(SelectedIndex(state), 0u);
    ASSERT_EQ(state.KeyMessages.size(), 1u);
    EXPECT_EQ(state.KeyMessages[0].Text, c.Line);
  }
}

// A selection outside the list, as a test or an old state may leave it, reads as the
// nearest well: one well is selected, it stands at PiezDist, and the others at their own.
TEST(SelectedWell, TheSelectionStaysInsideTheList) {
  struct Case {
    int Wells, Selected;
    int Expected;  // -1: no well
  };
  const Case Cases[] = {{0, 0, -1}, {0, 3, -1}, {1, 0, 0}, {1, 4, 0},
                        {3, -1, 0}, {3, 1, 1},  {3, 5, 2}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(testing::Message() << c.Wells << " wells, selection " << c.Selected);
    ModelState state = ThreeWells();
    state.Wells.resize(static_cast<std::size_t>(c.Wells));
    state.Selected = c.Selected;
    state.ParamSet[slot::PiezDist] = 7;
    if (c.Expected < 0) {
      EXPECT_EQ(SelectedWell(state), nullptr);
      EXPECT_TRUE(SelectedPoints(state).empty());
    } else {
      EXPECT_EQ(SelectedWell(state), &state.Wells[static_cast<std::size_t>(c.Expected)]);
    }
    const double own[] = {30, 90, 150};
    for (int w = 0; w < c.Wells; ++w) {
      const auto i = static_cast<std::size_t>(w);
      EXPECT_EQ(IsSelectedWell(state, i), w == c.Expected) << w;
      EXPECT_EQ(WellDistance(state, i), w == c.Expected ? 7 : own[w]) << w;
      EXPECT_EQ(WellPointColour(state, i) == display::colour::LightBlue, w == c.Expected) << w;
    }
    EXPECT_FALSE(IsSelectedWell(state, static_cast<std::size_t>(c.Wells)));
    EXPECT_EQ(WellDistance(state, static_cast<std::size_t>(c.Wells)), 7) << "past the list";
    EXPECT_EQ(SeveralWells(state), c.Wells >= 2);
  }
}

TEST(SelectedWell, ColoursFollowTheSelection) {
  ModelState state = ThreeWells();
  state.Wells.resize(8, state.Wells[0]);
  struct Case {
    int Selected;
    std::vector<std::uint8_t> Points, Curves;
  };
  const Case Cases[] = {
      {0, {9, 11, 6, 5, 2, 4, 1, 8}, {10, 11, 6, 5, 2, 4, 1, 8}},
      {2, {11, 6, 9, 5, 2, 4, 1, 8}, {11, 6, 10, 5, 2, 4, 1, 8}},
      {7, {11, 6, 5, 2, 4, 1, 8, 9}, {11, 6, 5, 2, 4, 1, 8, 10}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Selected);
    state.Selected = c.Selected;
    for (std::size_t w = 0; w < 8; ++w) {
      EXPECT_EQ(WellPointColour(state, w), c.Points[w]) << w;
      EXPECT_EQ(WellCurveColour(state, w), c.Curves[w]) << w;
    }
  }
}

TEST(WellsAtTime, EachWellsObservationNearestTime) {
  ModelState state = ThreeWells();                   // times 0.1, 0.2, ... 12.8 in every well
  state.Wells[2].Points[5].Drawdown = std::nan("");  // its time 3.2 has no place
  struct Case {
    double Time;
    std::vector<double> Times;  // per well
  };
  const Case Cases[] = {
      {50, {12.8, 12.8, 12.8}}, {0.01, {0.1, 0.1, 0.1}},
      {3.0, {3.2, 3.2, 1.6}},  // well 3's point at 3.2 has no place: the next nearest
      {2.3, {1.6, 1.6, 1.6}},   {2.5, {3.2, 3.2, 1.6}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Time);
    state.ParamSet[slot::Time] = c.Time;
    const std::vector<WellAtTime> points = WellsAtTime(state);
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t w = 0; w < 3; ++w) {
      EXPECT_EQ(points[w].Well, w);
      EXPECT_EQ(points[w].Time, c.Times[w]) << w;
      EXPECT_EQ(points[w].Distance, WellDistance(state, w));
    }
  }
  EXPECT_EQ(WellsAtTime(ModelState{}).size(), 0u);

  // As near to 2 days as to 4: the earlier.
  for (ObservationWell& well : state.Wells)
    for (std::size_t i = 0; i < well.Points.size(); ++i) well.Points[i].Time = 1 << i;
  state.ParamSet[slot::Time] = 3;
  for (const WellAtTime& p : WellsAtTime(state)) EXPECT_EQ(p.Time, 2) << p.Well;
}

// A frame with every range fixed by the test, so that the expected places come from the
// transforms alone.
constexpr display::PlotRange TimeRange{0.01, 1000, 0, 2};

// The Theis solution, Q / (4 pi T) times E1(u) with u = r²S / (4Tt), worked out apart from the
// plotting code so that it can serve as a check on it. With T = 60, S = 0.05, r = 30 and time 1, u
// = 45 / 240 = 0.1875.
double Theis(double q, double t, double s, double r, double time) {
  return q / (4 * std::numbers::pi * t) * boost::math::expint(1, r * r * s / (4 * t * time));
}

// The marker of (x, y) on the semilog range is a 5 x 5 square of colour.
void ExpectMarker(const platform::FrameBuffer& frame, double x, double y,
                  const display::PlotRange& range, std::uint8_t colour) {
  // Uses the same transforms as the display, so the centre falls on the same pixel. All 25 pixels
  // must have the colour; a marker partly covered by one of another colour fails.
  const int cx = display::LogX(x, range.XMin, range.XMax);
  const int cy = display::LinearY(y, range.YMin, range.YMax);
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      EXPECT_EQ(frame.GetPixel(cx + dx, cy + dy), colour) << cx + dx << "," << cy + dy;
}

TEST(WellsOnTheGraph, OtherWellsPointsAndCurvesAtTheirPlacesInTheirColours) {
  ModelState state = ThreeWells();
  state.PointsCount = 75;
  // Set by hand, and RedrawGraph is not called afterwards, so this range stays in force for both
  // frames.
  state.PlotRange = TimeRange;
  // Well 2's first point far above every curve: (0.1 days, 1.5 m).
  state.Wells[1].Points[0].Drawdown = 1.5;
  platform::FrameBuffer frame;
  platform::NullConsole console;
  display::CurvePlotter plotter(frame);
  WellsPlotter wells(frame);
  // The other wells are drawn before the selected well's curve, so that the latter lies on top
  // where they meet.
  wells.Plot(state, console);
  SampleCurve(state, console, plotter);

  ExpectMarker(frame, 0.1, 1.5, TimeRange, colour::OtherWellColours[0]);
  // The late samples of each curve stand apart; each is Theis at the well's own r.
  const model::ParamSet& p = state.ParamSet;
  // The last sample is used because the three curves are well apart there; early samples crowd
  // together near zero and could cover one another.
  const double t75 = LastSampleTime(state);
  ExpectMarker(frame, t75, Theis(p[3], p[1], p[2], 30, t75), TimeRange, colour::LightGreen);
  ExpectMarker(frame, t75, Theis(p[3], p[1], p[2], 90, t75), TimeRange,
               colour::OtherWellColours[0]);
  ExpectMarker(frame, t75, Theis(p[3], p[1], p[2], 150, t75), TimeRange,
               colour::OtherWellColours[1]);

  // Well 3 selected: the colours move with the selection.
  SelectNextWell(state);
  // The second step brings the selection to index 2. P1 now takes the first of the other colours
  // and P2 the second, which is why the point at 1.5 m is expected in a new colour.
  SelectNextWell(state);
  // A fresh frame, with plotters bound to it, keeps the first picture's markers from satisfying
  // the checks.
  platform::FrameBuffer next;
  display::CurvePlotter nextPlotter(next);
  WellsPlotter nextWells(next);
  nextWells.Plot(state, console);
  SampleCurve(state, console, nextPlotter);
  ExpectMarker(next, t75, Theis(p[3], p[1], p[2], 150, t75), TimeRange, colour::LightGreen);
  ExpectMarker(next, t75, Theis(p[3], p[1], p[2], 30, t75), TimeRange, colour::OtherWellColours[0]);
  ExpectMarker(next, 0.1, 1.5, TimeRange, colour::OtherWellColours[1]);
}

// Erased in the loop's order (the curve, then the other wells), the markers give back
// the frame exactly; with the observed points on, Up then Down gives the same screen.
TEST(WellsOnTheGraph, ErasingGivesBackTheFrameAndUpThenDownTheSameScreen) {
  for (const model::GraphType scale : {model::Linear, model::Semilog, model::LogLog, model::Root}) {
    SCOPED_TRACE(static_cast<int>(scale));
    ModelState state = ThreeWells();
    state.GraphType = scale;
    platform::FrameBuffer frame;
    platform::NullConsole console;
    display::CurvePlotter plotter(frame);
    WellsPlotter wells(frame);
    RedrawGraph(state, console, frame);
    // Switched off only after RedrawGraph has set the ranges with the observations on.
    state.ShowObserved = false;
    // A copy taken before plotting; later plotting must not change it.
    const auto bare = frame.Pixels();
    wells.Plot(state, console);
    SampleCurve(state, console, plotter);
    EXPECT_NE(frame.Pixels(), bare);
    // Erasing runs backwards through the plotting: SampleCurve drew last, so its curve goes first.
    // Where markers overlap, the other order could leave pixels of one in the other's place.
    plotter.EraseCurve(state.PointsCount);
    wells.Erase();
    EXPECT_EQ(frame.Pixels(), bare);
    wells.Erase();
    EXPECT_EQ(frame.Pixels(), bare) << "a second erase puts back nothing";

    state.ShowObserved = true;
    wells.Plot(state, console);
    SampleCurve(state, console, plotter);
    const auto shown = frame.Pixels();
    for (const bool up : {true, false}) {
      // The value may come back different in its last bit, which is harmless here because pixels
      // are compared, not parameters.
      if (up) state.ParamSet[slot::Trans] *= state.AdjustFactor;
      else state.ParamSet[slot::Trans] /= state.AdjustFactor;
      // The state already holds the new transmissivity at this point, so erasing must rely on what
      // was drawn and not on positions worked out afresh from the state.
      plotter.EraseCurve(state.PointsCount);
      wells.Erase();
      wells.Plot(state, console);
      SampleCurve(state, console, plotter);
    }
    EXPECT_EQ(frame.Pixels(), shown);
  }
}

TEST(WellsOnTheGraph, DistanceModeOnePointPerWellAtTheTimeNearestTime) {
  ModelState state = ThreeWells();
  state.DistanceMode = true;
  // 0.8 is 0.2 away and 1.6 is 0.6 away. The fourth drawdowns at that time are 0.4, 0.2 and 0.4 /
  // 3, the values expected below.
  state.ParamSet[slot::Time] = 1.0;  // nearest: 0.8 days in every well
  state.Wells[2].Distance = 5000;    // beyond the distance curve's range
  platform::FrameBuffer frame;
  platform::NullConsole console;
  display::CurvePlotter plotter(frame);
  WellsPlotter wells(frame);
  RedrawGraph(state, console, frame);
  const display::PlotRange range = state.PlotRange;
  // 5000 m is carried out to 10000, so the far well's marker falls inside the box.
  EXPECT_EQ(range.XMax, 10000) << "the farthest well widens the distance axis";
  const auto bare = frame.Pixels();
  wells.Plot(state, console);
  const struct {
    double Distance, Drawdown;
    std::uint8_t Colour;
  } Expected[] = {{30, 0.4, colour::LightBlue},
                  {90, 0.2, colour::OtherWellColours[0]},
                  {5000, 0.4 / 3, colour::OtherWellColours[1]}};
  for (const auto& e : Expected) {
    SCOPED_TRACE(e.Distance);
    ExpectMarker(frame, e.Distance, e.Drawdown, range, e.Colour);
  }
  // An upper bound, not an equality: a marker pixel may fall on a frame pixel that already has its
  // colour, or on another marker.
  int marked = 0;
  for (std::size_t i = 0; i < bare.size(); ++i) marked += frame.Pixels()[i] != bare[i];
  EXPECT_LE(marked, 3 * 25) << "one point per well";
  // Time moved with Up: the points move, none is left behind.
  SampleCurve(state, console, plotter);
  // Time 12 is nearest to 12.8, where the second well has 0.8 / 2 = 0.4. The change comes before
  // the erasing, as in the loop, so the old markers must be found without the old Time.
  state.ParamSet[slot::Time] = 12.0;
  plotter.EraseCurve(state.PointsCount);
  wells.Erase();
  EXPECT_EQ(frame.Pixels(), bare);
  wells.Plot(state, console);
  ExpectMarker(frame, 90, 0.8 / 2, range, colour::OtherWellColours[0]);
}

TEST(WellsOnTheGraph, TimeAxisReachesEveryWellsObservations) {
  ModelState state = ThreeWells();
  state.GraphType = model::Linear;
  // Only an unselected well holds this time and drawdown, so the axes can reach 2000 and 7 only by
  // looking at all wells.
  state.Wells[2].Points.back() = {1500, 7};  // beyond the curve and the selected well
  platform::FrameBuffer frame;
  platform::NullConsole console;
  RedrawGraph(state, console, frame);
  EXPECT_EQ(state.PlotRange.XMax, 2000);
  EXPECT_EQ(state.PlotRange.YMax, 7);
  EXPECT_EQ(state.PointsCount, 75) << "the curve's samples stay";
}

// Through the program's loop: three wells close together, so that their curves overlap
// where Up moves them. Their readings lie above the box (negative drawdowns), so that
// after Esc nothing but the frame may be left.
TEST(WellsOnTheGraph, TheLoopErasesEveryCurveInTheOrderItPlotsThem) {
  test::FakePlatform p;
  std::string parameters;
  for (const char* line : {"Theis", "Semilog", "Time", "60", "0.05", "200", "20", "50", "10", "100",
                           "100", "10", "0.000694444", "1", "75", "a.txt;b.txt;c.txt"})
    parameters += std::string(line) + "\r\n";
  p.Files.Files["KelmoIn.txt"] = parameters;
  const double distances[] = {30, 40, 55};
  for (int w = 0; w < 3; ++w)
    p.Files.Files[std::string(1, static_cast<char>('a' + w)) + ".txt"] =
        Csv("# r = " + ShortNumber(distances[w]) + " m\n", Doubling(8, 0.1, -0.1));
  p.Screen.KeyScript.Bytes = {0, 72, 0, 80, 0, 72, 0, 72, 0, 80, 0, 80, 27};
  std::vector<std::vector<std::uint8_t>> screens;
  bool scanCodeNext = false;
  p.Screen.KeyScript.OnRead = [&] {
    if (!scanCodeNext) screens.emplace_back(p.Frame.Pixels().begin(), p.Frame.Pixels().end());
    const auto& bytes = p.Screen.KeyScript.Bytes;
    scanCodeNext = !scanCodeNext && !bytes.empty() && bytes.front() == 0;
  };
  ModelState state;
  ASSERT_EQ(RunKelmo(p.View, state), RunEnd::Finished);
  ASSERT_EQ(state.Wells.size(), 3u);
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_NE(screens[1], screens[0]);
  EXPECT_EQ(screens[2], screens[0]) << "Up then Down";
  EXPECT_EQ(screens[6], screens[0]) << "Up, Up, Down, Down";

  platform::FrameBuffer bare;
  platform::NullConsole console;
  RedrawGraph(state, console, bare);
  int differing = 0;
  for (int i = 0; i < platform::ScreenWidth * (display::BoxBottom + 3); ++i)
    differing += p.Frame.Pixels()[i] != bare.Pixels()[i];
  EXPECT_EQ(differing, 0) << "after Esc, the frame alone";
}

TEST(WellLegend, NamesEachWellWithItsRInItsColour) {
  ModelState state = ThreeWells();
  const std::vector<std::vector<LegendPiece>> legend = WellLegend(state);
  ASSERT_EQ(legend.size(), 1u);
  std::vector<display::BandLine> band;
  AppendWellLegend(state, band);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].Text, "Wells (W): [P1 r=30 m]  P2 r=90 m  P3 r=150 m");

  // Puts the legend on row 1, so DrawWellLegend has to find its line in the band instead of
  // assuming the top row.
  band.insert(band.begin(), display::BandLine{"a key's message", colour::LightGrey});
  platform::FrameBuffer frame;
  display::DrawBand(frame, band);
  // A colour the legend does not use, to show below that drawing it restores the caller's colour.
  frame.SetColor(colour::Cyan);
  DrawWellLegend(frame, state, band);
  EXPECT_EQ(frame.Color(), colour::Cyan);
  // Each piece at its column of row 1, in its colour.
  const struct {
    int Column;
    std::string Text;
    std::uint8_t Colour;
  } Pieces[] = {{0, "Wells (W):", colour::LightGrey},
                {11, "[P1 r=30 m]", colour::LightBlue},
                {24, "P2 r=90 m", colour::OtherWellColours[0]},
                {35, "P3 r=150 m", colour::OtherWellColours[1]}};
  for (const auto& piece : Pieces) {
    SCOPED_TRACE(piece.Text);
    // The piece is drawn alone on an empty frame, so the comparison also catches leftover pixels
    // of the plain band text beneath it.
    platform::FrameBuffer expected;
    expected.SetColor(piece.Colour);
    const int x = display::BandTextX + 8 * piece.Column, y = display::BandRowY(1);
    expected.OutTextXY(x, y, piece.Text);
    for (int row = y; row < y + 8; ++row)
      for (int column = x; column < x + 8 * static_cast<int>(piece.Text.size()); ++column)
        ASSERT_EQ(frame.GetPixel(column, row), expected.GetPixel(column, row))
            << column << "," << row;
  }

  SelectNextWell(state);
  // AppendWellLegend adds to the band, so the old lines must go before band[0] can be the new
  // legend.
  band.clear();
  AppendWellLegend(state, band);
  EXPECT_EQ(band[0].Text, "Wells (W): P1 r=30 m  [P2 r=90 m]  P3 r=150 m");
}

// Names keep 24 characters, so files of one site that differ only at the end show
// apart; a longer name is cut at 24. The legend takes the rows it needs, each inside the
// band's columns, and never splits a well between rows.
TEST(WellLegend, EightLongNamesShowWholeOnWholeRows) {
  ModelState state = ThreeWells();
  state.Wells.resize(8, state.Wells[0]);
  for (int w = 0; w < 8; ++w)
    state.Wells[w].Name = "Piezometer north bank 0" + std::to_string(w + 1);  // 24 characters
  state.Wells[7].Name += " (deep)";
  std::vector<display::BandLine> band;
  AppendWellLegend(state, band);
  std::string all;
  for (const auto& line : band) {
    EXPECT_LE(line.Text.size(), std::size_t{display::BandColumns}) << line.Text;
    all += line.Text + "\n";
  }
  for (int w = 0; w < 8; ++w) {
    const std::string name = "Piezometer north bank 0" + std::to_string(w + 1) + " r=";
    EXPECT_NE(all.find(name), std::string::npos) << name << " in\n" << all;
  }
  EXPECT_EQ(all.find("(deep)"), std::string::npos) << all;
  // Two wells to a row after the title: four rows.
  ASSERT_EQ(band.size(), 4u) << all;
  EXPECT_EQ(band[0].Text,
            "Wells (W): [Piezometer north bank 01 r=30 m]  Piezometer north bank 02 r=90 m");
  EXPECT_TRUE(WellLegend(ModelState{}).empty());
}

}  // namespace
}  // namespace kelmo::control
