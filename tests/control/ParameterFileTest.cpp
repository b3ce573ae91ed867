#include "control/ParameterFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "control/Fakes.h"

namespace kelmo::control {
namespace {

using test::FakeConsole;
using test::FakeFileSystem;

// The default model written out, one entry per line, without line ends.
std::vector<std::string> DefaultLines() {
  return {"Theis", "Semilog", "Time", "60", "0.05",        "200", "20", "50",
          "10",    "100",     "100",  "10", "0.000694444", "1",   "75", ""};
}

// The end also follows the last entry, so the empty sixteenth entry still becomes a terminated
// line of its own.
std::string Join(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

struct Reading {
  ModelState State;
  FakeConsole Console;
};

// Reads a parameter file of these bytes into a state that starts away from the defaults,
// so a default that was not set shows.
void Read(const std::string& bytes, Reading& r) {
  FakeFileSystem files;
  files.Files["KelmoIn.txt"] = bytes;
  // No default equals -1, so an entry the reader skips fails the comparison. The fields not set
  // here keep what ModelState starts with.
  r.State.ParamSet.fill(-1);
  r.State.PointsCount = -1;
  ReadParameterFile(r.State, r.Console, files);
}

TEST(ParameterFile, DefaultModelWrittenOutReadsAsTheDefaults) {
  // The loop variable is a std::string, not a pointer, so the comparison with "\n" below compares
  // text.
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    Reading r;
    Read(Join(DefaultLines(), end), r);
    EXPECT_EQ(r.State.SolutionType, 0);
    EXPECT_EQ(r.State.GraphType, 1);
    EXPECT_FALSE(r.State.DistanceMode);
    const std::vector<double> expected = {60, 0.05, 200, 20, 50, 10, 100, 100, 10};
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(r.State.ParamSet[i], expected[i - 1]) << i;
    EXPECT_EQ(r.State.StartTime, 0.000694444);
    EXPECT_EQ(r.State.StartDistance, 1);
    EXPECT_EQ(r.State.PointsCount, 75);
    EXPECT_EQ(r.State.DisplayFileName, "");
    // An empty display name does not switch the observed points off; only an unreadable file does,
    // as a later test shows.
    EXPECT_TRUE(r.State.ShowObserved);
    EXPECT_TRUE(r.Console.Events.empty());
  }
}

// One line of the default file replaced; what the state then holds.
struct LineCase {
  const char* Name;
  int Line;  // 1 to 16
  std::string Text;
  // The initial values from here on are what the unchanged default file gives, so a case names
  // only the fields its line changes.
  std::uint8_t Solution = 0;
  std::uint8_t Graph = 1;
  bool Distance = false;
  double Trans = 60;
  double StartTime = 0.000694444;
  int PointsCount = 75;
  std::string DisplayFile{};
  bool Reported = false;  // one console line about this line
};

const std::vector<LineCase> LineCases = {
    {.Name = "12 characters cut to 11",
     .Line = 13,
     .Text = "0.0006944444",
     .StartTime = 0.000694444},
    {.Name = "comment from column 12", .Line = 4, .Text = "60         m2/day", .Trans = 60},
    {.Name = "unit within 11 columns",
     .Line = 4,
     .Text = "60 m2/day",
     .Trans = 60,
     .Reported = true},
    {.Name = "spaces inside the number", .Line = 4, .Text = " 1 000", .Trans = 1000},
    {.Name = "sign and exponent", .Line = 4, .Text = "+2.5E+1", .Trans = 25},
    {.Name = "lower-case exponent", .Line = 4, .Text = "-3e-2", .Trans = -0.03, .Reported = true},
    {.Name = "empty value line", .Line = 4, .Text = "", .Reported = true},
    {.Name = "a word", .Line = 4, .Text = "sixty", .Reported = true},
    {.Name = "beyond the double range", .Line = 4, .Text = "1e999", .Reported = true},
    {.Name = "inf is not a number", .Line = 4, .Text = "inf", .Reported = true},
    {.Name = "nan is not a number", .Line = 4, .Text = "nan", .Reported = true},
    {.Name = "hexadecimal is not a number", .Line = 4, .Text = "0x1p4", .Reported = true},
    {.Name = "exponent without digits", .Line = 4, .Text = "6e", .Reported = true},
    {.Name = "a tab stays in the field", .Line = 4, .Text = "60\t", .Reported = true},
    {.Name = "count capped", .Line = 15, .Text = "150", .PointsCount = 100},
    {.Name = "count 2.5 to even", .Line = 15, .Text = "2.5", .PointsCount = 2},
    {.Name = "count 74.5 to even", .Line = 15, .Text = "74.5", .PointsCount = 74},
    {.Name = "count 75.5 to even", .Line = 15, .Text = "75.5", .PointsCount = 76},
    {.Name = "count 0", .Line = 15, .Text = "0", .PointsCount = 0, .Reported = true},
    {.Name = "count negative", .Line = 15, .Text = "-5", .PointsCount = -5, .Reported = true},
    {.Name = "count at the 16-bit floor",
     .Line = 15,
     .Text = "-32768",
     .PointsCount = -32768,
     .Reported = true},
    {.Name = "count below 16 bits",
     .Line = 15,
     .Text = "-40000",
     .PointsCount = 75,
     .Reported = true},
    {.Name = "count 1e999", .Line = 15, .Text = "1e999", .PointsCount = 75, .Reported = true},
    {.Name = "count 1e300 capped", .Line = 15, .Text = "1e300", .PointsCount = 100},
    {.Name = "Leaky with a comment from column 12",
     .Line = 1,
     .Text = "Leaky      comment",
     .Solution = 4},
    {.Name = "Leaky with a comment inside the field",
     .Line = 1,
     .Text = "Leaky comment",
     .Solution = 0,
     .Reported = true},
    {.Name = "Semi Bound", .Line = 1, .Text = "Semi Bound", .Solution = 3},
    {.Name = "leaky in lower case", .Line = 1, .Text = "leaky", .Solution = 0, .Reported = true},
    {.Name = "Leaky1", .Line = 1, .Text = "Leaky1", .Solution = 0},
    {.Name = "DisBound", .Line = 1, .Text = "DisBound", .Solution = 1},
    {.Name = "RechBound", .Line = 1, .Text = "RechBound", .Solution = 2},
    {.Name = "Strip", .Line = 1, .Text = "Strip", .Solution = 5},
    {.Name = "SemiStrip", .Line = 1, .Text = "SemiStrip", .Solution = 6},
    {.Name = "LinGrap", .Line = 2, .Text = "LinGrap", .Graph = 0},
    {.Name = "LogGrap", .Line = 2, .Text = "LogGrap", .Graph = 2},
    {.Name = "RootGrap", .Line = 2, .Text = "RootGrap", .Graph = 3},
    {.Name = "scale keyword on the wrong line", .Line = 1, .Text = "LogGrap", .Solution = 0},
    {.Name = "DistDd", .Line = 3, .Text = "DistDd", .Distance = true},
    {.Name = "distdd", .Line = 3, .Text = "distdd", .Distance = false, .Reported = true},
    {.Name = "display name of spaces kept", .Line = 16, .Text = "   ", .DisplayFile = "   "},
    {.Name = "display name whole",
     .Line = 16,
     .Text = " my data.CTD  x",
     .DisplayFile = " my data.CTD  x"},
};

// A display file name is at most 255 characters: a longer one is cut, and a line says so.
TEST(ParameterFile, DisplayNameCutAt255Characters) {
  std::vector<std::string> lines = DefaultLines();
  lines[15] = std::string(300, 'a');
  Reading r;
  Read(Join(lines, "\r\n"), r);
  EXPECT_EQ(r.State.DisplayFileName, std::string(255, 'a'));
  EXPECT_EQ(r.Console.Lines(),
            (std::vector<std::string>{
                "Line 16 of KelmoIn.txt: the name is cut to its first 255 of 300 characters"}));
}

TEST(ParameterFile, LineCases) {
  for (const LineCase& c : LineCases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> lines = DefaultLines();
    lines[c.Line - 1] = c.Text;
    Reading r;
    Read(Join(lines, "\r\n"), r);
    EXPECT_EQ(r.State.SolutionType, c.Solution);
    EXPECT_EQ(r.State.GraphType, c.Graph);
    EXPECT_EQ(r.State.DistanceMode, c.Distance);
    EXPECT_DOUBLE_EQ(r.State.ParamSet[1], c.Trans);
    EXPECT_EQ(r.State.StartTime, c.StartTime);
    EXPECT_EQ(r.State.PointsCount, c.PointsCount);
    EXPECT_EQ(r.State.DisplayFileName, c.DisplayFile);
    const auto lineCount = r.Console.Lines().size();
    EXPECT_EQ(lineCount, c.Reported ? 1u : 0u);
    if (c.Reported && lineCount == 1) {
      const std::string message = r.Console.Lines()[0];
      EXPECT_EQ(message.rfind("Line " + std::to_string(c.Line) + " of KelmoIn.txt: \"", 0), 0u)
          << message;
      EXPECT_NE(message.find("\"" + RemoveSpaces(c.Text.substr(0, 11)) + "\""), std::string::npos)
          << message;
    }
  }
}

TEST(ParameterFile, MessageNamesTheFieldAndTheValueKept) {
  std::vector<std::string> lines = DefaultLines();
  lines[3] = "60m2/day";
  lines[12] = "soon";
  Reading r;
  Read(Join(lines, "\r\n"), r);
  EXPECT_EQ(r.Console.Lines(),
            (std::vector<std::string>{
                "Line 4 of KelmoIn.txt: \"60m2/day\" is not a number; Trans stays 60",
                "Line 13 of KelmoIn.txt: \"soon\" is not a number; StartTime stays 0.000694444"}));
}

TEST(ParameterFile, FileEndingEarlyKeepsDefaults) {
  Reading r;
  Read("Leaky\r\nLogGrap\r\nDistDd\r\n90\r\n0.1", r);
  EXPECT_EQ(r.State.SolutionType, 4);
  EXPECT_EQ(r.State.GraphType, 2);
  EXPECT_TRUE(r.State.DistanceMode);
  EXPECT_EQ(r.State.ParamSet[1], 90);
  EXPECT_EQ(r.State.ParamSet[2], 0.1);  // the last line needs no line end
  EXPECT_EQ(r.State.ParamSet[3], 200);
  EXPECT_EQ(r.State.ParamSet[9], 10);
  EXPECT_EQ(r.State.StartDistance, 1);
  EXPECT_EQ(r.State.PointsCount, 75);
  EXPECT_EQ(r.State.DisplayFileName, "");
  EXPECT_TRUE(r.State.ShowObserved);

  Reading empty;
  Read("", empty);
  EXPECT_EQ(empty.State.SolutionType, 0);
  EXPECT_EQ(empty.State.GraphType, 1);
  EXPECT_EQ(empty.State.ParamSet[5], 50);
  EXPECT_EQ(empty.State.PointsCount, 75);
}

TEST(ParameterFile, UnreadableFileKeepsDefaultsAfterMessageAndPause) {
  // Missing, a directory and a locked file all reach the reader as "cannot be opened".
  FakeFileSystem files;
  ModelState state;
  state.ParamSet.fill(-1);
  // The solution type and the flag below start at values the reader must change; otherwise the
  // checks for 0 and false would pass without any reset.
  state.SolutionType = model::StripAquifer;
  state.ShowObserved = true;
  FakeConsole console;
  ReadParameterFile(state, console, files);
  // Events holds lines and delays in one sequence, so this also fixes the order: both messages are
  // out before the pause of 1000.
  EXPECT_EQ(console.Events,
            (std::vector<std::string>{
                "Line:Unable to read file KelmoIn.txt",
                "Line:KelmoIn.txt is not in this folder; the default parameters are used.",
                "Delay 1000"}));
  EXPECT_FALSE(state.ShowObserved);
  EXPECT_EQ(state.SolutionType, 0);
  EXPECT_EQ(state.ParamSet[1], 60);
  EXPECT_EQ(state.ParamSet[4], 20);
  EXPECT_EQ(state.PointsCount, 75);
  EXPECT_EQ(state.DisplayFileName, "");
}

// A parameter file whose read fails part way is not read as a short file: its reason,
// and the defaults.
TEST(ParameterFile, AReadErrorKeepsTheDefaultsWithItsReason) {
  FakeFileSystem files;
  files.Files["KelmoIn.txt"] = "Leaky\r\n";
  files.ReadErrors = {"KelmoIn.txt"};
  ModelState state;
  FakeConsole console;
  ReadParameterFile(state, console, files);
  EXPECT_EQ(console.Events,
            (std::vector<std::string>{"Line:Unable to read file KelmoIn.txt",
                                      "Line:KelmoIn.txt cannot be read: Input/output error; the "
                                      "default parameters are used.",
                                      "Delay 1000"}));
  EXPECT_EQ(state.SolutionType, 0);
}

TEST(ParameterFile, RealDirectoryNamedKelmoInIsUnreadable) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kelmo-control-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "KelmoIn.txt");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ModelState state;
  FakeConsole console;
  ReadParameterFile(state, console, platform::RealFileSystem());
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(console.Events,
            (std::vector<std::string>{
                "Line:Unable to read file KelmoIn.txt",
                "Line:KelmoIn.txt is a folder, not a file; the default parameters are used.",
                "Delay 1000"}));
  EXPECT_FALSE(state.ShowObserved);
}

TEST(ParameterFile, ConvertRealNeedsTheWholeField) {
  struct Case {
    const char* Text;
    std::optional<double> Value;
  };
  const Case Cases[] = {{"1", 1},     {"1.", 1},        {".5", 0.5},
                        {"-0", -0.0}, {"1e-400", 0},    {"4.9e-324", 4.9e-324},
                        {"+", {}},    {".", {}},        {"e5", {}},
                        {"1e+", {}},  {"1.2.3", {}},    {"--1", {}},
                        {"1,5", {}},  {"Infinity", {}}, {"1e309", {}}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ConvertReal(c.Text), c.Value);
  }
}

// The sign of a zero and the edges of the double range, compared bit for bit: a value
// below the smallest double reads as a zero of its sign, one above the largest as no
// value. The expected doubles are the nearest ones to the decimal text (C literals).
TEST(ParameterFile, ConvertRealKeepsSignsAndTheEdgesOfTheRange) {
  struct Case {
    const char* Text;
    std::optional<double> Value;
  };
  const Case Cases[] = {
      {"+5", 5},
      {"-0.0", -0.0},
      {"-1e-400", -0.0},
      {"+1e-400", 0.0},
      {"0.0e999", 0.0},
      {"2.4e-324", 0.0},       // below half the smallest subnormal
      {"2.5e-324", 4.9e-324},  // above half of it: the smallest subnormal
      {"-3e-324", -4.9e-324},
      {"1e-310", 1e-310},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.8e308", {}},
      {"-1e309", {}},
      {"1000e-327", 0.0},
      {"0.001e311", 1e308},
      {"1e99999999999", {}},
      {"1e-99999999999", 0.0},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<double> value = ConvertReal(c.Text);
    ASSERT_EQ(value.has_value(), c.Value.has_value());
    if (value) {
      EXPECT_EQ(std::memcmp(&*value, &*c.Value, sizeof(double)), 0) << *value;
    }
  }
}

// Numbers are read the same whatever the locale: a locale whose decimal separator is
// a comma changes nothing, the point still reads and the comma still does not.
TEST(ParameterFile, NumbersReadTheSameInACommaDecimalLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      comma = name;
      break;
    }
  }
  if (comma == nullptr) {
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  SCOPED_TRACE(comma);
  const std::optional<double> storage = ConvertReal("0.05"), start = ConvertReal("0.000694444"),
                              scaled = ConvertReal("-2.5E-3"), written = ConvertReal("0,05");
  Reading r;
  Read(Join(DefaultLines(), "\r\n"), r);
  std::setlocale(LC_ALL, saved.c_str());

  EXPECT_EQ(storage, 0.05);
  EXPECT_EQ(start, 0.000694444);
  EXPECT_EQ(scaled, -0.0025);
  EXPECT_EQ(written, std::nullopt);
  EXPECT_EQ(r.State.ParamSet[2], 0.05);
  EXPECT_EQ(r.State.StartTime, 0.000694444);
  EXPECT_EQ(r.State.PointsCount, 75);
  EXPECT_TRUE(r.Console.Lines().empty());
}

}  // namespace
}  // namespace kelmo::control

namespace kelmo::control {
namespace {

// A value whose curve cannot be drawn keeps the value before it, with a line: the curve
// of Q = 1.7e308 overflows (Q W(u) is beyond the double range), a start time of 1e308
// gives infinite sample times, Q = 1e45 draws about 1e43 m against axes that end at
// 1e40, and a start time of 1e35 reaches 1e35 x 2^(99/4), about 3e42 days. The check is
// of the model as read so far: Q = 1e41 is drawable with T = 60 (about 2e39 m at the
// 100th sample time, W(u) about 14.8) but not after a Trans of 1 (about 6e40 m). Ordinary and
// merely implausible values are taken as before.
TEST(ParameterFile, AValueWhoseCurveCannotBeDrawnKeepsTheValueBeforeIt) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, std::string>> Lines;  // 1-based line, text
    std::vector<std::string> Messages;
    int Slot;  // 0: StartTime, -1: StartDistance
    double Value;
  };
  const std::string beyond = "takes the curve beyond 1e+40";
  const Case Cases[] = {
      {"Q overflows",
       {{6, "1.7e308"}},
       {"Line 6 of KelmoIn.txt: \"1.7e308\" gives no finite curve; DischRate stays 200"},
       3,
       200},
      {"Q beyond the axes",
       {{6, "1e45"}},
       {"Line 6 of KelmoIn.txt: \"1e45\" " + beyond + "; DischRate stays 200"},
       3,
       200},
      {"negative Q beyond the axes",
       {{6, "-1e45"}},
       {"Line 6 of KelmoIn.txt: \"-1e45\" " + beyond + ";", "  DischRate stays 200"},
       3,
       200},
      {"start time overflows",
       {{13, "1e308"}},
       {"Line 13 of KelmoIn.txt: \"1e308\" gives no finite curve;",
        "  StartTime stays 0.000694444"},
       0,
       0.000694444},
      {"start time beyond the axes",
       {{13, "1e35"}},
       {"Line 13 of KelmoIn.txt: \"1e35\" " + beyond + ";", "  StartTime stays 0.000694444"},
       0,
       0.000694444},
      {"start distance beyond the axes",
       {{14, "1e39"}},
       {"Line 14 of KelmoIn.txt: \"1e39\" " + beyond + ";", "  StartDistance stays 1"},
       -1,
       1},
      {"Q drawable with T = 60", {{6, "1e41"}}, {}, 3, 1e41},
      {"the same Q after a smaller T",
       {{4, "1"}, {6, "1e41"}},
       {"Line 6 of KelmoIn.txt: \"1e41\" " + beyond + "; DischRate stays 200"},
       3,
       200},
      {"a start time that stays within the axes", {{13, "1e30"}}, {}, 0, 1e30},
      {"a negative Q is kept as read",
       {{6, "-200"}},
       {"Line 6 of KelmoIn.txt: \"-200\": DischRate must be above 0; kept as read"},
       3,
       -200},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> lines = DefaultLines();
    for (const auto& [line, text] : c.Lines) lines[line - 1] = text;
    Reading r;
    Read(Join(lines, "\r\n"), r);
    EXPECT_EQ(r.Console.Lines(), c.Messages);
    EXPECT_EQ(r.State.StartupMessages, c.Messages);
    const double value = c.Slot == 0    ? r.State.StartTime
                         : c.Slot == -1 ? r.State.StartDistance
                                        : r.State.ParamSet[c.Slot];
    EXPECT_EQ(value, c.Value);
  }
}

}  // namespace
}  // namespace kelmo::control
