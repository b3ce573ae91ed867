#include "control/Refusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "control/GraphScreens.h"
#include "control/StartUp.h"
#include "solutions/Drawdown.h"

namespace kelmo::control {
namespace {

using test::BandShows;
using test::FakePlatform;
using test::HintBand;
using test::SameAboveBand;
using test::ScreenRecorder;

constexpr std::uint8_t Yellow = 14, Grey = display::colour::LightGrey;

// The number of steps by factor f that keep x within [DBL_MIN, DBL_MAX], from the
// logarithms (long double): up, the largest k with x f^k <= DBL_MAX; down, the largest k
// with x / f^k >= DBL_MIN. Asserted to be far from a tie, where rounding could decide.
int StepsWithinRange(double x, double f, bool up) {
  const long double ratio = up ? std::log(static_cast<long double>(DBL_MAX) / std::fabs(x))
                               : std::log(std::fabs(x) / static_cast<long double>(DBL_MIN));
  const long double steps = ratio / std::log(static_cast<long double>(f));
  const long double fraction = steps - std::floor(steps);
  EXPECT_GT(fraction, 1e-6L);
  EXPECT_LT(fraction, 1 - 1e-6L);
  return static_cast<int>(std::floor(steps));
}

// Up on DischRate stops where its curve would leave the axes (1e40), long before the
// double range ends: a drawdown is proportional to Q, so the steps are the largest k with
// q f^k s1 <= 1e40, s1 the largest drawdown of the default model with Q = 1 over the
// 100 samples of its time curve (from 0.000694444 days, ratio 2^(1/4), at 20 m) and of
// its distance curve (from 1 m, ratio 1.3, at 50 days).
int StepsWithinAxes(double q, double f) {
  model::ParamSet p = model::DefaultParams;
  p[model::slot::DischRate] = 1.0;
  long double s1 = 0;
  double t = 0.000694444, r = 1.0;
  for (int k = 0; k < 100; ++k, t *= std::sqrt(std::sqrt(2.0)), r *= 1.3) {
    s1 = std::max<long double>(s1, solutions::ComputeDrawdown(model::Theis, p, 20.0, t));
    s1 = std::max<long double>(s1, solutions::ComputeDrawdown(model::Theis, p, r, 50.0));
  }
  const long double steps = std::log(1e40L / (q * s1)) / std::log(static_cast<long double>(f));
  const long double fraction = steps - std::floor(steps);
  EXPECT_GT(fraction, 1e-6L);
  EXPECT_LT(fraction, 1 - 1e-6L);
  return static_cast<int>(std::floor(steps));
}

// Every parameter, at both ends of the double range (DischRate up: of the axes): the key
// that would leave it is refused with the parameter's label, the value stays, and as
// many opposite keys as were taken bring it back within the rounding of 2n steps (n u
// each way, u = 2^-53).
TEST(Refusal, EveryParameterAtBothEnds) {
  const double SquaredThrice = [] {
    double f = std::sqrt(2.0);
    for (int i = 0; i < 3; ++i) f *= f;  // key 6, Up three times: about 16
    return f;
  }();
  for (const double factor : {std::sqrt(2.0), SquaredThrice}) {
    for (int slotIndex = 1; slotIndex <= 9; ++slotIndex) {
      for (const bool up : {true, false}) {
        const std::string label(model::ParamLabel[slotIndex]);
        SCOPED_TRACE(label + (up ? " up" : " down") + ", factor " + std::to_string(factor));
        ModelState state;
        state.AdjustFactor = factor;
        state.SelectedParam = static_cast<std::uint8_t>(slotIndex);
        const double start = state.ParamSet[slotIndex];
        const int expected = slotIndex == model::slot::DischRate && up
                                 ? StepsWithinAxes(start, factor)
                                 : StepsWithinRange(start, factor, up);

        int taken = 0;
        while (StepSelectedParam(state, up)) {
          ASSERT_TRUE(state.KeyMessages.empty());
          ASSERT_LT(++taken, 100000);
        }
        EXPECT_EQ(taken, expected);
        ASSERT_EQ(state.KeyMessages.size(), 1u);
        EXPECT_EQ(state.KeyMessages[0].Text, (up ? "Too large: " : "Too small: ") + label);
        EXPECT_EQ(state.KeyMessages[0].Colour, Yellow);
        const double edge = state.ParamSet[slotIndex];
        EXPECT_TRUE(std::isnormal(edge)) << edge;

        // Refused again: the value is the same to the bit.
        state.KeyMessages.clear();
        EXPECT_FALSE(StepSelectedParam(state, up));
        EXPECT_EQ(state.ParamSet[slotIndex], edge);

        state.KeyMessages.clear();
        for (int i = 0; i < taken; ++i) ASSERT_TRUE(StepSelectedParam(state, !up)) << i;
        EXPECT_TRUE(state.KeyMessages.empty());
        const double back = state.ParamSet[slotIndex];
        EXPECT_LE(std::fabs(back - start), 2.0 * taken * 0x1p-53 * std::fabs(start))
            << back << " from " << start;
        for (int other = 0; other <= 9; ++other)
          if (other != slotIndex) {
            EXPECT_EQ(state.ParamSet[other], model::DefaultParams[other]);
          }
      }
    }
  }
}

TEST(Refusal, StepValueAtTheEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double root2 = std::sqrt(2.0);
  struct Case {
    const char* Name;
    double Value, Factor;
    bool Up;
    StepResult Result;
    double After;  // the value afterwards (NaN: stays NaN)
  };
  const Case Cases[] = {
      {"largest double up", DBL_MAX, root2, true, StepResult::TooLarge, DBL_MAX},
      {"largest negative up", -DBL_MAX, root2, true, StepResult::TooLarge, -DBL_MAX},
      {"smallest normal down", DBL_MIN, root2, false, StepResult::TooSmall, DBL_MIN},
      {"negative smallest normal down", -DBL_MIN, root2, false, StepResult::TooSmall, -DBL_MIN},
      {"zero up", 0.0, root2, true, StepResult::TooSmall, 0.0},
      {"zero down", 0.0, root2, false, StepResult::TooSmall, 0.0},
      // A denormal from the parameter file cannot grow into the normal range with √2.
      {"denormal up", 1e-310, root2, true, StepResult::TooSmall, 1e-310},
      {"two DBL_MIN down", 2 * DBL_MIN, 2.0, false, StepResult::Done, DBL_MIN},
      {"half DBL_MAX up by two", DBL_MAX / 2, 2.0, true, StepResult::Done, DBL_MAX},
      {"negative up", -60, 2.0, true, StepResult::Done, -120},
      {"factor 1 leaves 60", 60, 1.0, true, StepResult::Done, 60},
      {"NaN stays NaN", nan, root2, true, StepResult::Done, nan},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    double v = c.Value;
    EXPECT_EQ(StepValue(v, c.Factor, c.Up), c.Result);
    if (std::isnan(c.After)) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      EXPECT_EQ(v, c.After);
    }
  }
}

constexpr std::uint8_t Esc = 27, Enter = 13;
const std::vector<std::uint8_t> Up = {0, 72}, Down = {0, 80}, Left = {0, 75};

void Keys(FakePlatform& p, std::initializer_list<std::vector<std::uint8_t>> keys) {
  auto& bytes = p.Screen.KeyScript.Bytes;
  for (const auto& k : keys) bytes.insert(bytes.end(), k.begin(), k.end());
}

int CurvePixels(const platform::FrameBuffer& frame) {
  int n = 0;
  for (int y = display::BoxTop; y <= display::BoxBottom; ++y)
    for (int x = display::BoxLeft; x <= display::BoxRight; ++x)
      n += frame.GetPixel(x, y) == display::colour::LightGreen;
  return n;
}

// Through the whole program: with the factor squared ten times (2^512), Trans = 60 takes
// one Up (8.045E+155) and refuses the next; Down gives 60 back, and below 60 / 2^1024
// is refused. A refused key leaves the screen above the band as it was, curve
// included, and the curve it left is the one the next key erases.
TEST(RefusalOnScreen, RefusedKeysLeaveTheCurveAndSayWhyInTheBand) {
  FakePlatform p;
  p.Files.Files["KelmoIn.txt"] = test::DefaultParameterFile();
  ScreenRecorder record(p);
  Keys(p, {{'6'}, Up, Up, Up,   Up,   Up,   Up,   Up,   Up, Up, Up, {Enter},  // reads 0 to 11
           Up,    Up, Up, Down, Down, Down, Down, {Esc}});                    // reads 12 to 19
  EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
  const auto& s = record.Screens;
  ASSERT_EQ(s.size(), 20u);
  const auto& start = s[12];   // 60, after the redraw of key 6
  const auto& raised = s[13];  // 8.045E+155
  EXPECT_GT(CurvePixels(start), 0);
  EXPECT_TRUE(display::test::SameRegion(
      raised,
      [] {
        platform::FrameBuffer e;
        display::test::Text(e, 1, 332, "Trans=8.045E+155", display::colour::LightRed);
        return e;
      }(),
      1, 332, 160, 339));
  for (int refused : {14, 15}) {
    SCOPED_TRACE(refused);
    EXPECT_TRUE(SameAboveBand(s[refused], raised));
    EXPECT_TRUE(BandShows(s[refused], {{"Too large: Trans", Yellow}}));
  }
  // Down from the top: the curve of 60 again, every pixel, band empty.
  EXPECT_TRUE(display::test::SameScreen(s[16], start));
  EXPECT_TRUE(BandShows(s[16], HintBand));
  // 60 / 2^512 = 4.5E-153, then 3.3E-307; the next would be below DBL_MIN.
  EXPECT_TRUE(BandShows(s[18], HintBand));
  EXPECT_TRUE(SameAboveBand(s[19], s[18]));
  EXPECT_TRUE(BandShows(s[19], {{"Too small: Trans", Yellow}}));
  // Esc takes off exactly the curve that stood: nothing of it is left.
  EXPECT_EQ(CurvePixels(p.Frame), 0);
}

// A refused first key is a key: the start-up messages leave the band with it.
TEST(RefusalOnScreen, RefusedFirstKeyClearsTheStartUpMessages) {
  FakePlatform p;  // Trans near the top, and a display file that is not there
  p.Files.Files["KelmoIn.txt"] =
      "Theis\r\nSemilog\r\nTime\r\n1.7e308\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n"
      "0.000694444\r\n1\r\n75\r\nnothere.CTD\r\n";
  ScreenRecorder record(p);
  Keys(p, {Up, Left, {Esc}});
  EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
  ASSERT_EQ(record.Screens.size(), 3u);
  EXPECT_TRUE(
      BandShows(record.Screens[0],
                {{"    File nothere.CTD not found or can't be read or", Grey},
                 {" contains too few data.", Grey},
                 {"    Not found in this folder; the graph shows no observed points.", Grey}}));
  EXPECT_TRUE(SameAboveBand(record.Screens[1], record.Screens[0]));
  EXPECT_TRUE(BandShows(record.Screens[1], {{"Too large: Trans", Yellow}}));
  EXPECT_TRUE(BandShows(record.Screens[2], HintBand));
}

// Key 7 names what it wrote, in the order written, until the next key; above the band
// the screen is the one key 1 gives.
TEST(KeySevenOnScreen, NamesTheFilesWritten) {
  FakePlatform p;
  p.Files.Files["KelmoIn.txt"] = test::DefaultParameterFile();
  ScreenRecorder record(p);
  Keys(p, {{'1'}, {'7'}, Left, {'2'}, {'7'}, {'1', Esc}});
  EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
  const auto& s = record.Screens;
  ASSERT_EQ(s.size(), 7u);
  EXPECT_TRUE(
      BandShows(s[2], {{"Wrote KelmoOut.CTD, KelmoOut.csv, KelmoOut.txt, KelmoOut.CTN", Grey}}));
  EXPECT_TRUE(SameAboveBand(s[2], s[1]));
  EXPECT_TRUE(BandShows(s[3], HintBand));
  EXPECT_TRUE(BandShows(s[5], {{"Wrote KelmoOut.csv, KelmoOut.txt", Grey}}));
  EXPECT_TRUE(SameAboveBand(s[5], s[4]));
  EXPECT_TRUE(BandShows(s[6], HintBand));
  EXPECT_EQ(p.Files.Written,
            (std::vector<std::string>{"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt",
                                      "KelmoOut.CTN", "KelmoOut.csv", "KelmoOut.txt"}));
}

// Which changes of a model take a sample of its curves off the axes. A drawdown is
// Q W(u) / (4 pi T): at T = 60 and the 100th sample time (about 19594 days at 20 m) W is
// about 14.8, so Q = 1e41 draws about 2e39 m and Q = 1e42 about 2e40 m; Q = 1.7e308
// overflows Q W(u). A start time of 1e308 overflows at the second sample; one of 1e35
// reaches 1e35 x 2^(99/4), about 3e42 days. A model whose samples were not drawable
// before ("no drawdown") refuses nothing.
TEST(Refusal, CompareCurvesNamesTheSamplesThatLeaveTheAxes) {
  const auto with = [](std::initializer_list<std::pair<int, double>> slots,
                       double startTime = 0.000694444) {
    CurveInputs model{model::Theis, model::DefaultParams, startTime, std::sqrt(std::sqrt(2.0)),
                      1.0};
    for (const auto& [slotIndex, value] : slots) model.Params[slotIndex] = value;
    return model;
  };
  namespace slot = model::slot;
  const CurveInputs ordinary = with({});
  struct Case {
    const char* Name;
    CurveInputs Before, After;
    CurveChange Change;
  };
  const Case Cases[] = {
      {"ordinary", ordinary, with({{slot::DischRate, 1e10}}), CurveChange::Kept},
      {"Q 1e41", ordinary, with({{slot::DischRate, 1e41}}), CurveChange::Kept},
      {"Q 1e42", ordinary, with({{slot::DischRate, 1e42}}), CurveChange::BeyondAxes},
      {"Q 1.7e308", ordinary, with({{slot::DischRate, 1.7e308}}), CurveChange::NotFinite},
      {"T down under Q 1e41", with({{slot::DischRate, 1e41}}),
       with({{slot::DischRate, 1e41}, {slot::Trans, 1}}), CurveChange::BeyondAxes},
      {"start time 1e308", ordinary, with({}, 1e308), CurveChange::NotFinite},
      {"start time 1e35", ordinary, with({}, 1e35), CurveChange::BeyondAxes},
      {"start time 1e30", ordinary, with({}, 1e30), CurveChange::Kept},
      {"no drawdown before or after", with({{slot::Trans, 0}}),
       with({{slot::Trans, 0}, {slot::DischRate, 1e300}}), CurveChange::Kept},
      {"an unused slot", ordinary, with({{slot::BoundDist, 1.7e308}}), CurveChange::Kept},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CompareCurves(c.Before, c.After), c.Change);
  }
  EXPECT_EQ(LargestCurveValue(), 1e40);
}

// Up and Down refuse a step that takes the curve off the axes, whichever parameter
// moves: with Q = 1e41, Down on Trans from 60 by 2^10 (1024) gives about 2e42 m.
TEST(Refusal, AStepThatTakesTheCurveOffTheAxesIsRefused) {
  struct Case {
    const char* Name;
    int Slot;
    bool Up;
    const char* Message;
  };
  const Case Cases[] = {
      {"Trans down", model::slot::Trans, false, "Too small: Trans"},
      {"DischRate up", model::slot::DischRate, true, "Too large: DischRate"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.ParamSet[model::slot::DischRate] = 1e41;
    state.AdjustFactor = 1024;
    state.SelectedParam = static_cast<std::uint8_t>(c.Slot);
    const model::ParamSet before = state.ParamSet;
    EXPECT_FALSE(StepSelectedParam(state, c.Up));
    EXPECT_EQ(state.ParamSet, before);
    ASSERT_EQ(state.KeyMessages.size(), 1u);
    EXPECT_EQ(state.KeyMessages[0].Text, c.Message);
    // The opposite way is taken.
    state.KeyMessages.clear();
    EXPECT_TRUE(StepSelectedParam(state, !c.Up));
    EXPECT_TRUE(state.KeyMessages.empty());
  }
}

// Through the whole program: a DischRate of 1e45 in the parameter file, whose curve
// would stand near 1e43 m against axes that end at 1e40, is refused with its line in the
// band until the first key; the graph above the band is that of the default model, and
// key 1 draws it again the same.
TEST(RefusalOnScreen, AParameterFileValueOffTheAxesKeepsTheDefaultGraph) {
  const auto run = [](FakePlatform& p, const std::string& dischRate) {
    p.Files.Files["KelmoIn.txt"] =
        "Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n" + dischRate +
        "\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n0.000694444\r\n1\r\n75\r\n\r\n";
    auto record = std::make_unique<ScreenRecorder>(p);
    Keys(p, {{'1', Esc}});
    EXPECT_EQ(RunKelmo(p.View), RunEnd::Finished);
    return record;
  };
  FakePlatform refused, plain;
  const std::unique_ptr<ScreenRecorder> a = run(refused, "1e45"), b = run(plain, "200");
  ASSERT_EQ(a->Screens.size(), 2u);
  ASSERT_EQ(b->Screens.size(), 2u);
  EXPECT_TRUE(BandShows(
      a->Screens[0],
      {{"Line 6 of KelmoIn.txt: \"1e45\" takes the curve beyond 1e+40; DischRate stays 200",
        Grey}}));
  EXPECT_TRUE(SameAboveBand(a->Screens[0], b->Screens[0]));
  EXPECT_TRUE(SameAboveBand(a->Screens[1], b->Screens[1]));
  EXPECT_TRUE(BandShows(a->Screens[1], HintBand));
}

}  // namespace
}  // namespace kelmo::control
