// The settings after line 16 of KelmoIn.txt: the parser alone, then through the reading
// of the parameter file and the start-up step.

#include "control/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/DisplayFile.h"
#include "control/Fakes.h"
#include "control/ParameterFile.h"

namespace kelmo::control {
namespace {

using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;

TEST(Settings, SectionsCommentsAndTheirScope) {
  const Settings settings = ParseSettings(
      "# observation files\r\n"
      "Time Unit = min   # every file\r\n"
      "\r\n"
      "[file a.txt]\r\n"
      "r = 30 m\r\n"
      "  [FILE  b.csv ]\n"
      "r=295 ft\n"
      "time_unit = h\n"
      "VALUES = head\n",
      17);
  EXPECT_TRUE(settings.Messages.empty());
  ASSERT_EQ(settings.Files.size(), 2u);
  EXPECT_EQ(settings.Files[1].Name, "b.csv");
  EXPECT_EQ(settings.Files[1].Line, 22);

  const observations::FileSettings a = settings.For("a.txt");
  EXPECT_EQ(a.Distance, 30);
  EXPECT_EQ(a.TimeUnit, 1.0 / 1440) << "from before the first section";
  EXPECT_FALSE(a.Values);
  const observations::FileSettings b = settings.For("b.csv");
  EXPECT_NEAR(*b.Distance, 295 * 0.3048, 1e-12);
  EXPECT_EQ(b.TimeUnit, 1.0 / 24) << "the section wins";
  EXPECT_EQ(b.Values, observations::ReadingKind::Head);
  const observations::FileSettings other = settings.For("A.TXT");
  EXPECT_FALSE(other.Distance) << "file names are matched as written";
  EXPECT_EQ(other.TimeUnit, 1.0 / 1440);
}

TEST(Settings, WhatIsNotUnderstoodIsNamedWithItsLineAndKeepsTheDefault) {
  struct Case {
    const char* Line;
    std::string Message;  // for the line at number 18
  };
  const Case Cases[] = {
      {"foo = 1", "KelmoIn.txt line 18: unknown setting 'foo'"},
      {"r = far", "KelmoIn.txt line 18: r 'far': not a distance > 0 (m, cm, mm, ft), not used"},
      {"just words", "KelmoIn.txt line 18: 'just words' is not 'name = value' or '[file NAME]'"},
      {"[wells]", "KelmoIn.txt line 18: unknown section '[wells]', not used"},
      {"[file]", "KelmoIn.txt line 18: [file] names no file, not used"},
      {"[file a.txt", "KelmoIn.txt line 18: unknown section '[file a.txt', not used"},
      {"time unit = fortnight",
       "KelmoIn.txt line 18: time unit 'fortnight' is not s, min, h or d, not used"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Line);
    const Settings settings = ParseSettings("# first\n" + std::string(c.Line) + "\nr = 5\n", 17);
    EXPECT_EQ(settings.Messages, std::vector<std::string>{c.Message});
    EXPECT_LT(settings.Messages.front().size(), 78u);
  }
  // A section that is not understood holds its settings for no file.
  const Settings settings = ParseSettings("[wells]\nr = 5\n", 17);
  EXPECT_FALSE(settings.EveryFile.Distance);
  EXPECT_TRUE(settings.Files.empty());
}

std::string SixteenLines(const std::string& displayFile) {
  return "Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n"
         "0.000694444\r\n1\r\n75\r\n" +
         displayFile + "\r\n";
}

// The messages of the settings are the parameter file's: on the console, kept for the
// band, and followed by its pause.
TEST(Settings, MessagesOfTheParameterFileCarryTheirLineNumbers) {
  FakeFileSystem files;
  files.Files["KelmoIn.txt"] =
      SixteenLines("a.txt;b.txt") + "colour = red\r\n[file c.txt]\r\nr = 3 m\r\n[file b.txt]\r\n";
  FakeConsole console;
  ModelState state;
  Settings settings;
  ReadParameterFile(state, console, files, settings);
  const std::vector<std::string> messages = {"KelmoIn.txt line 17: unknown setting 'colour'",
                                             "KelmoIn.txt line 18: line 16 names no file 'c.txt'"};
  EXPECT_EQ(state.StartupMessages, messages);
  EXPECT_EQ(console.Events,
            (std::vector<std::string>{"Line:" + messages[0], "Line:" + messages[1], "Delay 1000"}));
  EXPECT_EQ(state.DisplayFileName, "a.txt;b.txt");
  EXPECT_EQ(state.ParamSet[4], 20);

  // Sixteen lines alone read as before: no settings, no message.
  files.Files["KelmoIn.txt"] = SixteenLines("a.txt");
  FakeConsole quiet;
  ModelState plain;
  ReadParameterFile(plain, quiet, files, settings);
  EXPECT_TRUE(quiet.Events.empty());
  EXPECT_TRUE(settings.Files.empty());
  EXPECT_FALSE(settings.EveryFile.Any());
}

// The weighting of the run, and a file's weight for each well a single file of several
// wells gives: both reach the state the fit is asked from.
TEST(Settings, WeightsReachTheWellsOfOneFile) {
  std::string rows = "well,time,drawdown\n";
  for (int k = 1; k <= 8; ++k)
    for (const char* well : {"P1", "P2"})
      rows += std::string(well) + "," + std::to_string(k) + ",0." + std::to_string(k) + "\n";
  FakeFileSystem files;
  files.Files["KelmoIn.txt"] =
      SixteenLines("two.csv") + "weighting = variance\r\n[file two.csv]\r\nweight = 0.25\r\n";
  files.Files["two.csv"] = rows;
  FakeConsole console;
  FakeKeyboard keys{'n'};
  ModelState state;
  Settings settings;
  ReadParameterFile(state, console, files, settings);
  EXPECT_EQ(state.Weighting, fit::Weighting::Variance);
  ASSERT_EQ(LoadDisplayFile(state, console, keys, files, settings), DisplayFileOutcome::Done);
  ASSERT_EQ(state.Wells.size(), 2u);
  for (const ObservationWell& well : state.Wells) EXPECT_EQ(well.Weight, 0.25) << well.Name;
}

// A hundred thousand bad settings lines show the first 20 and a count.
TEST(Settings, AFloodOfBadLinesShowsItsFirstTwentyAndACount) {
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "foo = 1\r\n";
  FakeFileSystem files;
  files.Files["KelmoIn.txt"] = SixteenLines("a.txt") + lines;
  FakeConsole console;
  ModelState state;
  Settings settings;
  ReadParameterFile(state, console, files, settings);
  ASSERT_EQ(console.Events.size(), 22u);
  EXPECT_EQ(console.Events[0], "Line:KelmoIn.txt line 17: unknown setting 'foo'");
  EXPECT_EQ(console.Events[20], "Line:... and 99980 more settings lines like these");
  EXPECT_EQ(console.Events[21], "Delay 1000");
}

// A file's r from KelmoIn.txt over its comment line: offered by the question, with a line
// saying that the two differ.
TEST(Settings, TheStartUpStepReadsEachFileWithItsSettings) {
  std::string rows = "# r = 60 m\n# Q = 500 m3/d\ntime (min),drawdown (m)\n";
  for (int k = 1; k <= 8; ++k) rows += std::to_string(k) + ",0." + std::to_string(k) + "\n";
  FakeFileSystem files;
  files.Files["obs.txt"] = rows;
  const Settings settings = ParseSettings("[file obs.txt]\nr = 90 m\ntime unit = h\n", 17);
  FakeConsole console;
  FakeKeyboard keys{'y'};
  ModelState state;
  state.ShowObserved = true;
  state.DisplayFileName = "obs.txt";
  ASSERT_EQ(LoadDisplayFile(state, console, keys, files, settings), DisplayFileOutcome::Done);
  EXPECT_EQ(state.ParamSet[model::slot::PiezDist], 90);
  EXPECT_EQ(state.ParamSet[model::slot::DischRate], 500);
  ASSERT_EQ(SelectedPoints(state).size(), 8u);
  EXPECT_NEAR(SelectedPoints(state).back().Time, 8.0 / 24, 1e-15);
  EXPECT_EQ(state.StartupMessages,
            (std::vector<std::string>{"time unit h from KelmoIn.txt, the file says min",
                                      "r = 90 m from KelmoIn.txt, the file says 60 m"}));
}

}  // namespace
}  // namespace kelmo::control
