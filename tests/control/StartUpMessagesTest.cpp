// The messages of the text phase: what the parameter file and the display file say when
// something in them cannot be used, and the same lines in the band of the first graph
// screen until the first key.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "control/DisplayFile.h"
#include "control/GraphScreens.h"
#include "control/ParameterFile.h"
#include "control/StartUp.h"
#include "observations/DisplayFileBytes.h"

namespace kelmo::control {
namespace {

using kelmo::test::DisplayFile;
using kelmo::test::Series;
using kelmo::test::TemporaryWorkingDirectory;
using platform::ReadFailure;
using test::BandShows;
using test::FakeConsole;
using test::FakeFileSystem;
using test::FakeKeyboard;
using test::FakePlatform;
using test::HintBand;
using test::SameAboveBand;
using test::ScreenRecorder;

constexpr std::uint8_t Grey = display::colour::LightGrey;

std::vector<std::string> DefaultLines() {
  return {"Theis", "Semilog", "Time", "60", "0.05",        "200", "20", "50",
          "10",    "100",     "100",  "10", "0.000694444", "1",   "75", ""};
}

// The default model with some lines replaced, CR LF after each.
std::string File(const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> lines = DefaultLines();
  for (const auto& [line, text] : changes) lines[line - 1] = text;
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The first n lines of the default model.
std::string FirstLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += DefaultLines()[i] + "\r\n";
  return text;
}

struct ParameterCase {
  const char* Name;
  std::string File;
  std::vector<std::string> Messages;
  int Slot = 0;      // a slot whose value is checked, when not 0
  double Value = 0;  // ... and the value it then holds
};

const std::vector<ParameterCase> ParameterCases = {
    {"the default model", File({}), {}},
    {"file ends after line 3",
     FirstLines(3),
     {"Lines 4 to 15 of KelmoIn.txt are missing; their defaults are used"},
     1,
     60},
    {"empty file", "", {"Lines 1 to 15 of KelmoIn.txt are missing; their defaults are used"}},
    {"file ends after line 14",
     FirstLines(14),
     {"Line 15 of KelmoIn.txt is missing; PointsCount stays 75"}},
    {"no line 16", FirstLines(15), {}},
    {"a last line without its line end", FirstLines(14) + "75", {}},
    {"an empty value line is there",
     File({{9, ""}}),
     {"Line 9 of KelmoIn.txt: \"\" is not a number; LeakCoef stays 10"}},
    {"leaky",
     File({{1, "leaky"}}),
     {"Line 1 of KelmoIn.txt: \"leaky\" is not the keyword Leaky; Theis used"}},
    {"Leaky model",
     File({{1, "Leaky model"}}),
     {"Line 1 of KelmoIn.txt: \"Leakymodel\" is not the keyword Leaky; Theis used"}},
    {"semi bound in lower case",
     File({{1, "semi bound"}}),
     {"Line 1 of KelmoIn.txt: \"semibound\" is not the keyword SemiBound; Theis used"}},
    {"SEMISTRIP x",
     File({{1, "SEMISTRIP x"}}),
     {"Line 1 of KelmoIn.txt: \"SEMISTRIPx\" is not the keyword SemiStrip; Theis used"}},
    {"loggrap",
     File({{2, "loggrap"}}),
     {"Line 2 of KelmoIn.txt: \"loggrap\" is not the keyword LogGrap; semilog used"}},
    {"RootGrap sqrt",
     File({{2, "RootGrap sq"}}),
     {"Line 2 of KelmoIn.txt: \"RootGrapsq\" is not the keyword RootGrap; semilog used"}},
    {"DistDd km",
     File({{3, "DistDd km"}}),
     {"Line 3 of KelmoIn.txt: \"DistDdkm\" is not the keyword DistDd; time curve used"}},
    {"Leaky1 is no near miss", File({{1, "Leaky1"}}), {}},
    {"Leaky with a comment from column 12", File({{1, "Leaky      comment"}}), {}},
    {"a scale keyword on line 1", File({{1, "LogGrap"}}), {}},
    {"Trans 0",
     File({{4, "0"}}),
     {"Line 4 of KelmoIn.txt: \"0\": Trans must be above 0; kept as read"},
     1,
     0},
    {"Storage above 1",
     File({{5, "1.5"}}),
     {"Line 5 of KelmoIn.txt: \"1.5\": Storage must be at most 1; kept as read"},
     2,
     1.5},
    {"Storage 1", File({{5, "1"}}), {}, 2, 1},
    {"Storage negative",
     File({{5, "-0.1"}}),
     {"Line 5 of KelmoIn.txt: \"-0.1\": Storage must be above 0; kept as read"},
     2,
     -0.1},
    {"DischRate negative",
     File({{6, "-200"}}),
     {"Line 6 of KelmoIn.txt: \"-200\": DischRate must be above 0; kept as read"},
     3,
     -200},
    {"PiezDist -0",
     File({{7, "-0"}}),
     {"Line 7 of KelmoIn.txt: \"-0\": PiezDist must be above 0; kept as read"}},
    {"Time 0",
     File({{8, "0.0"}}),
     {"Line 8 of KelmoIn.txt: \"0.0\": Time must be above 0; kept as read"},
     5,
     0},
    {"LeakCoef 0 is not checked", File({{9, "0"}}), {}, 6, 0},
    {"a count that rounds to 0",
     File({{15, "0.4"}}),
     {"Line 15 of KelmoIn.txt: \"0.4\": PointsCount below 1, no curve is drawn"}},
    {"count 1", File({{15, "1"}}), {}},
    {"beyond the double range",
     File({{4, "1e999"}}),
     {"Line 4 of KelmoIn.txt: \"1e999\" is out of range; Trans stays 60"},
     1,
     60},
    {"a negative beyond the range",
     File({{6, "-2e308"}}),
     {"Line 6 of KelmoIn.txt: \"-2e308\" is out of range; DischRate stays 200"},
     3,
     200},
    {"a count beyond the range",
     File({{15, "1e400"}}),
     {"Line 15 of KelmoIn.txt: \"1e400\" is out of range; PointsCount stays 75"}},
    {"below the range is zero, not out of range",
     File({{4, "1e-400"}}),
     {"Line 4 of KelmoIn.txt: \"1e-400\": Trans must be above 0; kept as read"},
     1,
     0},
    // Too wide for one line of 79: what is used goes on a line of its own.
    {"a long word for the start time",
     File({{13, "soonsoonsoon"}}),
     {"Line 13 of KelmoIn.txt: \"soonsoonsoo\" is not a number;", "  StartTime stays 0.000694444"}},
    {"several at once, in line order",
     File({{1, "leaky"}, {4, "-60"}, {5, "x"}, {15, "0"}}),
     {"Line 1 of KelmoIn.txt: \"leaky\" is not the keyword Leaky; Theis used",
      "Line 4 of KelmoIn.txt: \"-60\": Trans must be above 0; kept as read",
      "Line 5 of KelmoIn.txt: \"x\" is not a number; Storage stays 0.05",
      "Line 15 of KelmoIn.txt: \"0\": PointsCount below 1, no curve is drawn"}},
};

// Each case: the console lines, in order; the same lines kept for the band; a pause
// after them, none without; the value as the file gives it; every line within 79.
TEST(StartUpMessages, ParameterFileCases) {
  for (const ParameterCase& c : ParameterCases) {
    SCOPED_TRACE(c.Name);
    FakeFileSystem files;
    files.Files["KelmoIn.txt"] = c.File;
    FakeConsole console;
    ModelState state;
    ReadParameterFile(state, console, files);
    EXPECT_EQ(console.Lines(), c.Messages);
    EXPECT_EQ(state.StartupMessages, c.Messages);
    std::vector<std::string> expectedEvents;
    for (const auto& m : c.Messages) expectedEvents.push_back("Line:" + m);
    if (!c.Messages.empty()) expectedEvents.push_back("Delay 1000");
    EXPECT_EQ(console.Events, expectedEvents);
    if (c.Slot != 0) {
      EXPECT_EQ(state.ParamSet[c.Slot], c.Value);
    }
    for (const auto& m : c.Messages) EXPECT_LE(m.size(), 79u) << m;
  }
}

// KelmoIn.txt that cannot be opened: the fixed line, then why and what is used.
TEST(StartUpMessages, ParameterFileThatCannotBeOpened) {
  struct Case {
    const char* Name;
    std::optional<ReadFailure> Why;  // none: there is no such file
    std::string Line;
  };
  const Case Cases[] = {
      {"missing", std::nullopt,
       "KelmoIn.txt is not in this folder; the default parameters are used."},
      {"a folder", ReadFailure::Directory,
       "KelmoIn.txt is a folder, not a file; the default parameters are used."},
      {"a device or pipe", ReadFailure::NotRegular,
       "KelmoIn.txt is not a regular file; the default parameters are used."},
      {"unreadable", ReadFailure::NotReadable,
       "KelmoIn.txt cannot be read; the default parameters are used."},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakeFileSystem files;
    if (c.Why) files.Unopenable["KelmoIn.txt"] = *c.Why;
    FakeConsole console;
    ModelState state;
    ReadParameterFile(state, console, files);
    EXPECT_EQ(console.Events, (std::vector<std::string>{"Line:Unable to read file KelmoIn.txt",
                                                        "Line:" + c.Line, "Delay 1000"}));
    EXPECT_EQ(state.StartupMessages,
              (std::vector<std::string>{"Unable to read file KelmoIn.txt", c.Line}));
    EXPECT_EQ(state.ParamSet, model::DefaultParams);
  }
}

const std::vector<std::string> Opening = {"ClrScr", "TextColor 3", "TextBackground 0",
                                          "Line:                         Kelmo", "Line:"};

std::vector<std::string> Question(const std::string& name) {
  return {"Line:   About to read display file " + name + ".  Should Q and R",
          "Line: values from this file take precedence over those in KelmoIn.txt?",
          "Text: (y/n)? "};
}

std::vector<std::string> Bad(const std::string& name, const std::string& reason) {
  return {"    File " + name + " not found or can't be read or", " contains too few data.",
          "    " + reason + "; the graph shows no observed points."};
}

// A display file on the disk that cannot be used: the fixed two lines, the reason and
// the pause; the question only for a file that opens.
TEST(StartUpMessages, DisplayFileReasonsOnTheDisk) {
  struct Case {
    const char* Name;
    std::string FileName;        // as line 16 gives it
    std::function<void()> Make;  // makes what stands under the names
    std::string Reason;
    bool Asked = false;
    bool NeedsNonRoot = false;
  };
  const auto records = [](int n) {
    return [n] { kelmo::test::WriteWholeFile("obs.CTD", DisplayFile(20, Series(n))); };
  };
  const Case Cases[] = {
      {"not there", "obs.CTD", [] {}, "Not found in this folder"},
      {"a folder", "obs.CTD", [] { std::filesystem::create_directory("obs.CTD"); },
       "It is a folder, not a file"},
      {"a pipe", "obs.CTD", [] { ASSERT_EQ(::mkfifo("obs.CTD", 0600), 0); },
       "It is not a regular file"},
      {"a link to nothing", "obs.CTD",
       [] { std::filesystem::create_symlink("gone.CTD", "obs.CTD"); }, "Not found in this folder"},
      {"not readable", "obs.CTD",
       [] {
         kelmo::test::WriteWholeFile("obs.CTD", DisplayFile(20, Series(10)));
         ::chmod("obs.CTD", 0);
       },
       "It cannot be read", false, true},
      {"a name ending in spaces", "obs.CTD  ", records(10), "The name on line 16 ends with spaces"},
      {"a name of spaces", "  ", records(10), "The name on line 16 is only spaces"},
      {"five usable records", "obs.CTD", records(5), "Only 5 usable records, 8 are needed", true},
      {"a heading alone", "obs.CTD", records(0), "Only 0 usable records, 8 are needed", true},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsNonRoot && ::geteuid() == 0) continue;  // root reads anyway
    TemporaryWorkingDirectory folder;
    c.Make();
    FakeConsole console;
    FakeKeyboard keys{'n'};
    ModelState state;
    state.ShowObserved = true;
    state.DisplayFileName = c.FileName;
    EXPECT_EQ(LoadDisplayFile(state, console, keys, platform::RealFileSystem()),
              DisplayFileOutcome::Done);
    const std::vector<std::string> bad = Bad(c.FileName, c.Reason);
    std::vector<std::string> expected = Opening;
    if (c.Asked) {
      const auto question = Question(c.FileName);
      expected.insert(expected.end(), question.begin(), question.end());
    }
    for (const auto& line : bad) expected.push_back("Line:" + line);
    expected.push_back("Delay 2000");
    EXPECT_EQ(console.Events, expected);
    EXPECT_EQ(state.StartupMessages, bad);
    EXPECT_FALSE(state.ShowObserved);
    for (const auto& line : bad) EXPECT_LE(line.size(), 79u) << line;
  }
}

// The first graph screen: the band shows the text phase's messages until the first key,
// at most six, then "and N more"; above the band the screen is the one a run without
// messages shows; the band is empty without them.
TEST(StartUpMessages, BandOfTheFirstScreen) {
  const std::vector<std::string> Nine = {
      "Line 4 of KelmoIn.txt: \"-1\": Trans must be above 0; kept as read",
      "Line 5 of KelmoIn.txt: \"-1\": Storage must be above 0; kept as read",
      "Line 6 of KelmoIn.txt: \"-1\": DischRate must be above 0; kept as read",
      "Line 7 of KelmoIn.txt: \"-1\": PiezDist must be above 0; kept as read",
      "Line 8 of KelmoIn.txt: \"-1\": Time must be above 0; kept as read",
      "Line 15 of KelmoIn.txt: \"0\": PointsCount below 1, no curve is drawn"};
  struct Case {
    const char* Name;
    std::optional<std::string> ParameterFile;
    std::vector<std::pair<std::string, std::uint8_t>> Band;
  };
  std::vector<std::pair<std::string, std::uint8_t>> sixAndMore;
  const Case Cases[] = {
      {"no messages", File({}), HintBand},
      {"no parameter file",
       std::nullopt,
       {{"Unable to read file KelmoIn.txt", Grey},
        {"KelmoIn.txt is not in this folder; the default parameters are used.", Grey}}},
      {"a near keyword",
       File({{2, "Loggrap"}}),
       {{"Line 2 of KelmoIn.txt: \"Loggrap\" is not the keyword LogGrap; semilog used", Grey}}},
      {"six fill the band's six rows",
       File({{4, "-1"}, {5, "-1"}, {6, "-1"}, {7, "-1"}, {8, "-1"}, {15, "0"}}),
       {{Nine[0], Grey},
        {Nine[1], Grey},
        {Nine[2], Grey},
        {Nine[3], Grey},
        {Nine[4], Grey},
        {Nine[5], Grey}}},
      {"seven: six, then one more",
       File({{1, "leaky"}, {4, "-1"}, {5, "-1"}, {6, "-1"}, {7, "-1"}, {8, "-1"}, {15, "0"}}),
       {{"Line 1 of KelmoIn.txt: \"leaky\" is not the keyword Leaky; Theis used", Grey},
        {Nine[0], Grey},
        {Nine[1], Grey},
        {Nine[2], Grey},
        {Nine[3], Grey},
        {Nine[4], Grey},
        {"and 1 more", Grey}}},
      {"seven and more",
       File({{1, "leaky"},
             {4, "-1"},
             {5, "-1"},
             {6, "-1"},
             {7, "-1"},
             {8, "-1"},
             {15, "0"},
             {16, "nothere.CTD"}}),
       {{"Line 1 of KelmoIn.txt: \"leaky\" is not the keyword Leaky; Theis used", Grey},
        {Nine[0], Grey},
        {Nine[1], Grey},
        {Nine[2], Grey},
        {Nine[3], Grey},
        {Nine[4], Grey},
        {"and 4 more", Grey}}},
  };
  // The same model without any message, for the screen above the band.
  platform::FrameBuffer quiet;
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakePlatform p;
    if (c.ParameterFile) p.Files.Files["KelmoIn.txt"] = *c.ParameterFile;
    ScreenRecorder record(p);
    p.Screen.KeyScript.Bytes = {0, 75, 0, 77, 27};  // Left, Right, Esc
    EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
    ASSERT_EQ(record.Screens.size(), 3u);
    EXPECT_TRUE(BandShows(record.Screens[0], c.Band));
    EXPECT_TRUE(BandShows(record.Screens[1], HintBand));  // gone with the first key
    EXPECT_TRUE(SameAboveBand(record.Screens[2], record.Screens[0]));
    if (c.ParameterFile && *c.ParameterFile == File({})) quiet = record.Screens[0];
    if (!c.ParameterFile) {
      EXPECT_TRUE(SameAboveBand(record.Screens[0], quiet));
    }
  }
}

// The prompts write in the colour the menu bar leaves: messages in the band do not
// change it. The solution choice bar is cyan with start-up messages standing.
TEST(StartUpMessages, ChoiceBarKeepsItsColourUnderMessages) {
  FakePlatform p;  // no parameter file: two lines in the band
  ScreenRecorder record(p);
  p.Screen.KeyScript.Bytes = {'3', '1', 27};
  EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
  ASSERT_EQ(record.Screens.size(), 3u);
  platform::FrameBuffer expected;
  display::test::Text(expected, 1, 396,
                      "1-Theis  2-Discharge boundary  3-Recharge boundary  4-Semibounded",
                      display::colour::Cyan);
  display::test::Text(expected, 1, 406, "5-Leaky  6-Strip  7-Semibounded strip",
                      display::colour::Cyan);
  EXPECT_TRUE(display::test::SameRegion(record.Screens[1], expected, 0, 396, 639, 413));
}

}  // namespace
}  // namespace kelmo::control
