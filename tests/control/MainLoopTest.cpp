#include "control/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "control/Fakes.h"
#include "control/GraphScreens.h"
#include "control/StartUp.h"
#include "control/Wells.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "solutions/StripDrawdown.h"
#include "control/PlotRanges.h"

namespace kelmo::control {
namespace {

using test::FakePlatform;

constexpr std::uint8_t Esc = 27;
// Extended keys as the keyboard gives them: a zero byte and the scan code.
const std::vector<std::uint8_t> Up = {0, 72}, Down = {0, 80}, Left = {0, 75}, Right = {0, 77},
                                F1 = {0, 59};

std::vector<int> Walk(model::SolutionType solution, bool distanceMode, bool forward, int steps) {
  ModelState state;
  state.SolutionType = solution;
  state.DistanceMode = distanceMode;
  std::vector<int> slots = {state.SelectedParam};
  for (int i = 0; i < steps; ++i) {
    forward ? SelectNextParam(state) : SelectPreviousParam(state);
    slots.push_back(state.SelectedParam);
  }
  return slots;
}

TEST(SelectParam, LeftAndRightSkipUnusedSlotsAndTheAbscissa) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    bool Distance, Forward;
    std::vector<int> Slots;
  };
  const Case Cases[] = {
      {"Theis time, Right", model::Theis, false, true, {1, 2, 3, 4, 1}},
      {"Theis distance, Right", model::Theis, true, true, {1, 2, 3, 5, 1}},
      {"leaky time, Right", model::LeakyArtesian, false, true, {1, 2, 3, 4, 6, 1}},
      {"Theis time, Left", model::Theis, false, false, {1, 4, 3, 2, 1}},
      {"semibounded time, Right", model::Semibounded, false, true, {1, 2, 3, 4, 7, 9, 1}},
      {"semibounded strip distance, Left",
       model::SemiboundedStrip,
       true,
       false,
       {1, 9, 8, 5, 3, 2, 1}},
      {"discharge boundary distance, Right",
       model::DischargeBoundary,
       true,
       true,
       {1, 2, 3, 5, 7, 1}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Walk(c.Solution, c.Distance, c.Forward, static_cast<int>(c.Slots.size()) - 1),
              c.Slots);
  }
}

// A slot the new solution does not use stays selected until Left or Right moves it.
TEST(SelectParam, FromASlotTheSolutionDoesNotUse) {
  ModelState state;
  state.SelectedParam = 6;  // LeakCoef, chosen under the leaky solution
  SelectNextParam(state);
  EXPECT_EQ(state.SelectedParam, 1);
  state.SelectedParam = 6;
  SelectPreviousParam(state);
  EXPECT_EQ(state.SelectedParam, 4);
}

// What each kind of key tells the curve loop: the values changed on the same frame, the
// frame drawn again, or nothing on the screen at all.
TEST(HandleKey, SaysWhatTheKeyChanged) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Keys;
    bool Distance;
    int Wells;
    double Trans;  // a Trans of 1.7e308 cannot grow
    KeyEffect Effect;
  };
  const Case Cases[] = {
      {"Up", Up, false, 0, 60, KeyEffect::ReplotCurve},
      {"Down", Down, false, 0, 60, KeyEffect::ReplotCurve},
      {"Up refused", Up, false, 0, 1.7e308, KeyEffect::Refused},
      {"Left", Left, false, 0, 60, KeyEffect::Nothing},
      {"Right", Right, false, 0, 60, KeyEffect::Nothing},
      {"key 1", {'1'}, false, 0, 60, KeyEffect::RedrawFrame},
      {"key 2", {'2'}, false, 0, 60, KeyEffect::RedrawFrame},
      {"key 5 and Enter", {'5', 13}, false, 0, 60, KeyEffect::RedrawFrame},
      {"key 0", {'0'}, false, 0, 60, KeyEffect::Nothing},
      {"key D against time", {'d'}, false, 0, 60, KeyEffect::RedrawFrame},
      {"key D against distance", {'D'}, true, 0, 60, KeyEffect::Nothing},
      {"key 8", {'8'}, false, 1, 60, KeyEffect::ReplotCurve},
      {"key 8 without points", {'8'}, false, 0, 60, KeyEffect::ReplotCurve},
      {"key 9", {'9'}, false, 0, 60, KeyEffect::ReplotCurve},
      {"key u", {'u'}, false, 0, 60, KeyEffect::ReplotCurve},
      {"key U", {'U'}, false, 0, 60, KeyEffect::ReplotCurve},
      {"key W, no well", {'W'}, false, 0, 60, KeyEffect::Nothing},
      {"key W, one well", {'w'}, false, 1, 60, KeyEffect::Nothing},
      {"key W, two wells", {'w'}, false, 2, 60, KeyEffect::RedrawFrame},
      {"key W, three wells", {'W'}, false, 3, 60, KeyEffect::RedrawFrame},
      {"Esc", {Esc}, false, 0, 60, KeyEffect::Quit},
      {"no key", {}, false, 0, 60, KeyEffect::KeysExhausted},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakePlatform p;
    p.Screen.KeyScript.Bytes.assign(c.Keys.begin(), c.Keys.end());
    ModelState state;
    state.DistanceMode = c.Distance;
    state.ParamSet[model::slot::Trans] = c.Trans;
    state.ShowObserved = true;
    std::vector<ObservationWell> wells;
    for (int w = 0; w < c.Wells; ++w) {
      wells.push_back({std::string(1, static_cast<char>('A' + w)), 20.0 * (w + 1), {}});
      for (int i = 1; i <= 10; ++i) wells.back().Points.push_back({0.01 * i, 0.1 * i});
    }
    SetWells(state, std::move(wells));
    display::CurvePlotter plotter(p.Frame);
    GraphSession session{state, p.View, plotter};
    EXPECT_EQ(HandleKey(session), c.Effect);
    EXPECT_TRUE(p.Screen.KeyScript.Bytes.empty()) << "the key is read whole";
    EXPECT_EQ(state.KeyRead, c.Effect != KeyEffect::KeysExhausted);
  }
}

class GraphRun : public ::testing::Test {
 protected:
  FakePlatform P;

  void Keys(std::initializer_list<std::vector<std::uint8_t>> keys) {
    auto& bytes = P.Screen.KeyScript.Bytes;
    for (const auto& k : keys) bytes.insert(bytes.end(), k.begin(), k.end());
  }

  // Light green pixels inside the plot box: the curve markers.
  int CurvePixels() const {
    int n = 0;
    for (int y = display::BoxTop; y <= display::BoxBottom; ++y)
      for (int x = display::BoxLeft; x <= display::BoxRight; ++x)
        n += P.Frame.GetPixel(x, y) == display::colour::LightGreen;
    return n;
  }
};

TEST_F(GraphRun, EscErasesTheCurveAndEndsWithExitCodeZero) {
  std::vector<int> curveAtRead;
  P.Screen.KeyScript.OnRead = [&] { curveAtRead.push_back(CurvePixels()); };
  Keys({{Esc}});
  const RunEnd end = RunKelmo(P.View);
  EXPECT_EQ(end, RunEnd::Finished);
  EXPECT_EQ(ExitCode(end), 0);
  ASSERT_EQ(curveAtRead.size(), 1u);
  EXPECT_GT(curveAtRead[0], 0);  // the first pass plots the curve
  EXPECT_EQ(CurvePixels(), 0);
  // What the markers covered is back: the whole frame of the plot box is white again.
  for (int y = display::BoxTop; y <= display::BoxBottom; ++y) {
    EXPECT_EQ(P.Frame.GetPixel(display::BoxLeft, y), display::colour::White) << y;
    EXPECT_EQ(P.Frame.GetPixel(display::BoxRight, y), display::colour::White) << y;
  }
  for (int x = display::BoxLeft; x <= display::BoxRight; ++x) {
    EXPECT_EQ(P.Frame.GetPixel(x, display::BoxTop), display::colour::White) << x;
    EXPECT_EQ(P.Frame.GetPixel(x, display::BoxBottom), display::colour::White) << x;
  }
  EXPECT_FALSE(P.Screen.IsOpen);
  EXPECT_EQ(P.Screen.Closes, 1);
  // No parameter file here: its message and pause come first, then nothing else.
  EXPECT_EQ(P.Console.Events,
            (std::vector<std::string>{
                "Line:Unable to read file KelmoIn.txt",
                "Line:KelmoIn.txt is not in this folder; the default parameters are used.",
                "Delay 1000"}));
}

// Up then Down puts the same picture back: the frame is kept and only the curve replaced.
TEST_F(GraphRun, UpThenDownRestoresThePicture) {
  std::vector<std::vector<std::uint8_t>> screens;
  bool scanCodeNext = false;
  P.Screen.KeyScript.OnRead = [&] {
    // The screen as each key is read; the scan code of an arrow is the same key.
    if (!scanCodeNext) screens.emplace_back(P.Frame.Pixels().begin(), P.Frame.Pixels().end());
    const auto& bytes = P.Screen.KeyScript.Bytes;
    scanCodeNext = !scanCodeNext && !bytes.empty() && bytes.front() == 0;
  };
  // The default model written out: no start-up message stands in the first screen's band.
  P.Files.Files["KelmoIn.txt"] =
      "Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n"
      "0.000694444\r\n1\r\n75\r\n\r\n";
  Keys({Up, Down, {Esc}});
  EXPECT_EQ(RunKelmo(P.View), RunEnd::Finished);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[1], screens[0]);  // the changed value and its curve
  // Trans = 60 x sqrt 2 / sqrt 2 may differ from 60 in its last bit; the text does not.
  EXPECT_EQ(screens[2], screens[0]);
}

TEST_F(GraphRun, IgnoredKeysAndEveryCommandEndCalmly) {
  // F1, a letter, Enter, then each command with its bar or prompt answered.
  Keys({F1,    {'a', 13, '8'}, Right,      Right, Up,   Left, Down,  {'1'},
        {'2'}, {'3', '7'},     {'4', '3'}, {'5'}, Up,   {13}, {'6'}, Up,
        {13},  {'7'},          {'2'},      {'7'}, {Esc}});
  EXPECT_EQ(RunKelmo(P.View), RunEnd::Finished);
  EXPECT_TRUE(P.Screen.KeyScript.Bytes.empty());
  // Key '7' wrote the distance tables, then, back in time mode, all four files.
  for (const char* name : {"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt", "KelmoOut.CTN"})
    EXPECT_TRUE(P.Files.Files.contains(name)) << name;
  EXPECT_EQ(P.Files.Files["KelmoOut.csv"], P.Files.Files["KelmoOut.txt"]);
  EXPECT_EQ(P.Files.Files["KelmoOut.csv"].rfind("Time (days), Drawdown (m)\r\n", 0), 0u);
}

// The message on the text screen and its key, then the graph again with the failure in the
// band: the run, and the model worked on, go on.
TEST_F(GraphRun, TableFileFailureShowsItsMessageThenTheGraphAgain) {
  P.Files.Failing = {"KelmoOut.csv"};
  Keys({{'7', Esc}});
  P.TextKeys.OnRead = [&] { P.TextKeys.Bytes = {'x'}; };  // typed after the prompt
  std::vector<platform::FrameBuffer> atRead;
  std::vector<int> curveAtRead;
  P.Screen.KeyScript.OnRead = [&] {
    atRead.push_back(P.Frame);
    curveAtRead.push_back(CurvePixels());
  };
  const RunEnd end = RunKelmo(P.View);
  EXPECT_EQ(end, RunEnd::Finished);
  EXPECT_EQ(ExitCode(end), 0);
  EXPECT_EQ(P.Screen.Closes, 2);                  // for the message, and at the end
  EXPECT_TRUE(P.Screen.KeyScript.Bytes.empty());  // Esc read on the graph again
  ASSERT_EQ(atRead.size(), 2u);
  EXPECT_TRUE(test::BandShows(
      atRead[1], {{"Unable to write to file KelmoOut.txt or .csv; the older file is kept",
                   display::colour::LightRed}}));
  EXPECT_EQ(curveAtRead[1], curveAtRead[0]);  // the curve drawn again
  EXPECT_EQ(P.Console.Events, (std::vector<std::string>{
                                  "Line:Unable to read file KelmoIn.txt",
                                  "Line:KelmoIn.txt is not in this folder; the default "
                                  "parameters are used.",
                                  "Delay 1000", "Line:Unable to write to file KelmoOut.txt or .csv",
                                  "Line:The file may be in use.", "Text:Press any key..."}));
}

// Line 16 may name a file that has an output's name: keys 7 and 0 write every other
// output and say which they left alone, and the observations stay as they were.
TEST_F(GraphRun, NoOutputReplacesAnObservationFile) {
  std::string rows = "# r = 20 m\ntime,s\n";
  for (int i = 1; i <= 10; ++i)
    rows += std::to_string(0.01 * i) + "," + std::to_string(0.1 * i) + "\n";
  P.Files.Files["KelmoIn.txt"] =
      "Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n"
      "10\r\n0.000694444\r\n1\r\n75\r\nKelmoOut.csv;./KelmoOut.png\r\n";
  P.Files.Files["KelmoOut.csv"] = rows;
  P.TextKeys.Bytes = {'n'};
  std::vector<platform::FrameBuffer> atRead;
  P.Screen.KeyScript.OnRead = [&] { atRead.push_back(P.Frame); };
  Keys({{'7', '0', Esc}});
  EXPECT_EQ(RunKelmo(P.View), RunEnd::Finished);
  EXPECT_EQ(P.Files.Files["KelmoOut.csv"], rows);
  for (const char* name : {"KelmoOut.CTD", "KelmoOut.txt", "KelmoOut.CTN", "KelmoOut.svg"})
    EXPECT_TRUE(P.Files.Files.contains(name)) << name;
  EXPECT_FALSE(P.Files.Files.contains("KelmoOut.png"));
  ASSERT_EQ(atRead.size(), 3u);
  EXPECT_TRUE(test::BandBegins(
      atRead[1], {{"Wrote KelmoOut.CTD, KelmoOut.txt, KelmoOut.CTN", display::colour::LightGrey},
                  {"Wrote KelmoFit.csv", display::colour::LightGrey},
                  {"KelmoOut.csv not written: it is an observation file of line 16",
                   display::colour::LightRed}}));
  EXPECT_TRUE(test::BandBegins(
      atRead[2], {{"Figures written: KelmoOut.svg, KelmoOut.pdf", display::colour::LightGrey},
                  {"KelmoOut.png not written: it is an observation file of line 16",
                   display::colour::LightRed}}));
}

TEST_F(GraphRun, GraphicsFailureEndsWithExitCode100) {
  P.Screen.OpenError = "no display";
  const RunEnd end = RunKelmo(P.View);
  EXPECT_EQ(end, RunEnd::GraphicsFailed);
  EXPECT_EQ(ExitCode(end), 100);
  EXPECT_EQ(P.Console.Lines().back(), "Graphics error no display");
  EXPECT_EQ(P.Screen.Closes, 0);
}

TEST_F(GraphRun, KeysRunningOutEndTheRunAnywhere) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Keys;
  };
  const Case Cases[] = {{"command key", {}},      {"inside an arrow", {0}},
                        {"solution bar", {'3'}},  {"scale bar", {'4', 0, 72}},
                        {"points prompt", {'5'}}, {"adjustment prompt", {'6', 0, 72}}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakePlatform p;
    p.Screen.KeyScript.Bytes.assign(c.Keys.begin(), c.Keys.end());
    const RunEnd end = RunKelmo(p.View);
    EXPECT_EQ(end, RunEnd::KeysExhausted);
    EXPECT_EQ(ExitCode(end), 2);
    EXPECT_FALSE(p.Screen.IsOpen);
  }
  // The title screen's pause, and the table-file failure's.
  FakePlatform title;
  title.Console.RandomResult = 0;
  EXPECT_EQ(RunKelmo(title.View), RunEnd::KeysExhausted);
  FakePlatform failure;
  failure.Files.Failing = {"KelmoOut.CTD"};
  failure.Screen.KeyScript.Bytes = {'7'};
  EXPECT_EQ(RunKelmo(failure.View), RunEnd::KeysExhausted);
}

// Start-up with a parameter file and a display file: the file's settings reach the graph
// and the display file is read with its question answered from the text keyboard.
TEST_F(GraphRun, StartUpReadsTheParameterAndDisplayFiles) {
  P.Files.Files["KelmoIn.txt"] =
      "Leaky\r\nLinGrap\r\nTime\r\n60\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n"
      "0.000694444\r\n1\r\n40\r\nmissing.CTD\r\n";
  P.TextKeys.Bytes = {'y'};
  P.Files.Files["missing.CTD"];  // present but empty: too few data, after the question
  Keys({{Esc}});
  platform::FrameBuffer atWait;
  P.Screen.KeyScript.OnRead = [&] { atWait = P.Frame; };
  EXPECT_EQ(RunKelmo(P.View), RunEnd::Finished);
  // The menu bar at the wait for a command names the solution and the scale read from
  // lines 1 and 2, and colours the leaky solution's LeakCoef as used.
  struct Item {
    int X, Y;
    const char* Text;
    std::uint8_t Colour;
  };
  const Item Items[] = {{321, 372, "3-Leaky", display::colour::Cyan},
                        {481, 372, "4-Linear graph", display::colour::Cyan},
                        {161, 342, "LeakCoef=    10", display::colour::Cyan},
                        {1, 342, "Time=    50", display::colour::LightGrey}};
  for (const Item& item : Items) {
    SCOPED_TRACE(item.Text);
    platform::FrameBuffer expected;
    expected.SetColor(item.Colour);
    expected.OutTextXY(item.X, item.Y, item.Text);
    int differing = 0;
    for (int y = item.Y; y < item.Y + 8; ++y)
      for (int x = item.X; x < item.X + 8 * static_cast<int>(std::strlen(item.Text)); ++x)
        differing += atWait.GetPixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
  }
  const auto lines = P.Console.Lines();
  EXPECT_TRUE(P.TextKeys.Bytes.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "   About to read display file missing.CTD.  Should Q and R"),
            lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "    File missing.CTD not found or can't be read or"),
      lines.end());
}

// The band's misfit over the observed points is worked out again only after a key that
// changes the model: not for a selection, a held parameter or a redraw.
TEST(HandleKey, KeysThatLeaveTheModelKeepTheBandsMisfit) {
  FakePlatform p;
  ModelState state;
  state.ShowObserved = true;
  std::vector<ObservationWell> wells{{"A", 20, {}}};
  for (int i = 1; i <= 10; ++i) wells.back().Points.push_back({0.01 * i, 0.1 * i});
  SetWells(state, std::move(wells));
  RedrawGraph(state, p.View.Console, p.Frame);
  display::CurvePlotter plotter(p.Frame);
  GraphSession session{state, p.View, plotter};
  struct Step {
    std::vector<std::uint8_t> Key;
    int ComputedBefore;  // when the band of this key's pass is composed
  };
  const Step Steps[] = {{Left, 1}, {Right, 1}, {{'9'}, 1}, {{'1'}, 1},
                        {Up, 1},   {Left, 2},  {Down, 2},  {{Esc}, 3}};
  for (const Step& step : Steps) {
    p.Screen.KeyScript.Bytes.assign(step.Key.begin(), step.Key.end());
    HandleKey(session);
    EXPECT_EQ(session.Misfit.Computed(), step.ComputedBefore);
  }
}

// The strip series' progress reports, one per 500 images of every curve point, reach the
// console as one line a key: the longest series of that key's computations.
TEST_F(GraphRun, SlowStripSeriesWriteOneProgressLineAKey) {
  // t = 100 days, Width = 5 m: 2500 to 3000 images a point late in the curve.
  P.Files.Files["KelmoIn.txt"] =
      "Strip\r\nSemilog\r\nTime\r\n100\r\n0.0001\r\n1000\r\n10\r\n100\r\n10\r\n100\r\n"
      "5\r\n10\r\n1\r\n1\r\n75\r\n\r\n";
  std::vector<std::size_t> linesAtRead;
  P.Screen.KeyScript.OnRead = [&] { linesAtRead.push_back(P.Console.Lines().size()); };
  Keys({Left, {'1'}, {Esc}});
  EXPECT_EQ(RunKelmo(P.View), RunEnd::Finished);
  std::vector<std::string> progress;
  for (const std::string& line : P.Console.Lines())
    if (line.find("image wells") != std::string::npos) progress.push_back(line);
  // The first pass and the redraw of key 1; Left computes nothing. The series grow with
  // time, to some thousands of images at the end of the curve.
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0], progress[1]);
  const int images = std::stoi(progress[0]);
  EXPECT_GE(images, 2500);
  EXPECT_LE(images, 32767);
  EXPECT_EQ(progress[0], solutions::FormatImageProgress(images));
  // Each is written before the next key is read (the scan code of Left is a read too).
  ASSERT_EQ(linesAtRead.size(), 4u);
  EXPECT_EQ(linesAtRead[2], linesAtRead[0]);
  EXPECT_EQ(linesAtRead[3], linesAtRead[2] + 1);
}

// Key 8's progress line: none in the first 0.2 s, then one, drawn again at most every
// 0.1 s, in the band alone.
TEST(FitProgressBand, ShowsTheCountAfterAFifthOfASecond) {
  FakePlatform p;
  ModelState state;
  display::CurvePlotter plotter(p.Frame);
  double now = 10.0;
  GraphSession session{state, p.View, plotter};
  session.Seconds = [&now] { return now; };
  const platform::FrameBuffer before = p.Frame;
  const fit::FitProgress progress = FitProgressBand(session);
  const auto bandShows = [&](const std::string& text) {
    platform::FrameBuffer expected = before;
    display::DrawBand(expected, {{text}});
    return p.Frame.Pixels() == expected.Pixels();
  };
  now = 10.15;
  progress(1);
  EXPECT_EQ(p.Frame.Pixels(), before.Pixels());
  now = 10.25;
  progress(2);
  EXPECT_TRUE(bandShows(FitProgressLine(2, 0.25)));
  now = 10.3;
  progress(3);  // within 0.1 s of the last: not drawn again
  EXPECT_TRUE(bandShows(FitProgressLine(2, 0.25)));
  now = 10.4;
  progress(4);
  EXPECT_TRUE(bandShows(FitProgressLine(4, 0.4)));
}

}  // namespace
}  // namespace kelmo::control
