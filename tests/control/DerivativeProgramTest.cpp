// The log-derivative through kelmo-headless, each case in a folder of its own: the screen
// with it on (read back from the PNG files), key D twice, key D in distance mode, the L
// prompt, and the derivative table that key 7 writes beside the unchanged curve files.

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "display/Band.h"
#include "display/Layout.h"
#include "display/Transforms.h"
#include "observations/DisplayFileBytes.h"
#include "support/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;
using kelmo::imagefiles::PngFile;
using kelmo::test::At;
using kelmo::test::CountColour;
using kelmo::test::Differing;
using kelmo::test::InBand;
using kelmo::test::TextAt;
using namespace kelmo::display;

constexpr double Pi = std::numbers::pi;

// The default model (Theis, T = 60 m2/d, S = 0.05, Q = 200 m3/d, r = 20 m, semilog, 75
// samples) with a display file named on line 16; line 3 gives the abscissa ("Time" or
// "DistDd").
std::string ParameterFile(const std::string& abscissa = "Time") {
  return kelmo::test::ParameterFile({{3, abscissa}, {16, "observed.ctd"}});
}

// Theis data for T = 30 m2/d (the other values the model's) at 40 times evenly spaced in
// log t from 0.1 to 250 days, with Boost's E1 as the reference. Their late derivative is
// Q/(4 pi 30) = 0.53 m, the model's Q/(4 pi 60) = 0.27 m.
constexpr int DataCount = 40;
constexpr double DataTrans = 30;
double DataTime(int i) { return 0.1 * std::pow(2500.0, (i - 1) / double(DataCount - 1)); }
// Whether point i has a derivative with the usual spacing: neighbours at least 0.2 log10
// cycles away on both sides (rows 4 to 37).
bool HasDataDerivative(int i) {
  const double step = std::log10(2500.0) / (DataCount - 1), spacing = 0.2 * (1 - 1e-9);
  return (i - 1) * step >= spacing && (DataCount - i) * step >= spacing;
}
double TheisDerivative(double trans, double t) {
  return 200 / (4 * Pi * trans) * std::exp(-20.0 * 20 * 0.05 / (4 * trans * t));
}
std::string DataFile() {
  std::vector<kelmo::test::Rec> records;
  for (int i = 1; i <= DataCount; ++i) {
    const double t = DataTime(i);
    const double u = 20.0 * 20 * 0.05 / (4 * DataTrans * t);
    records.push_back({t, 200 / (4 * Pi * DataTrans) * boost::math::expint(1, u), 200});
  }
  return kelmo::test::DisplayFile(20, records);
}

// A run whose folder holds the parameter file and the data as observed.ctd ("n" answers
// the display file's question).
struct DerivativeRun : kelmo::test::HeadlessRun {
  explicit DerivativeRun(const std::string& parameters = ParameterFile()) {
    Write("KelmoIn.txt", parameters);
    Write("observed.ctd", DataFile());
  }
};

// The drawdown axis reaches down to the largest observed drawdown (3.6 m at 250 days).
constexpr double DrawdownTop = 4;

// Whether v lands within 0.05 pixel of a rounding boundary on the drawdown axis.
bool NearHalfPixel(double v) {
  const double y = 14 + 286 * v / DrawdownTop;
  return std::abs(y - std::floor(y) - 0.5) < 0.05;
}

TEST(DerivativeProgram, ScreenShowsBothDerivativesAndKeyDTwiceGivesItBack) {
  DerivativeRun run;
  ASSERT_EQ(run.Keys("n shot:off.png D shot:on.png d shot:back.png Esc"), 0);
  const PngFile off = run.Shot("off.png"), on = run.Shot("on.png"), back = run.Shot("back.png");
  ASSERT_TRUE(off.Ok && on.Ok && back.Ok);

  // The axes: 0.01 to 1000 days, 0 to 4 m, the same with the derivative on.
  for (const PngFile* png : {&off, &on}) {
    EXPECT_TRUE(TextAt(*png, 34, 310, "0.01", colour::White));
    EXPECT_TRUE(TextAt(*png, 584, 310, "1000", colour::White));
    EXPECT_TRUE(TextAt(*png, 10, 300, " 4.0", colour::White));
  }
  EXPECT_EQ(CountColour(off, colour::LightMagenta), 0);
  EXPECT_EQ(CountColour(off, colour::Yellow), 0);
  EXPECT_TRUE(InBand(on, "Derivative ds/d ln t on, L = 0.20 (key L)", colour::LightGrey));

  // Late in time (u below 0.01) the derivatives are Q/(4 pi T) exp(-u): open magenta
  // squares for the data, yellow squares for the model at its sample times.
  int checked = 0;
  for (int i = 1; i < DataCount; ++i) {
    const double t = DataTime(i), d = TheisDerivative(DataTrans, t);
    if (t < 20 || !HasDataDerivative(i) || NearHalfPixel(d)) continue;
    SCOPED_TRACE("observed t = " + std::to_string(t));
    const int x = LogX(t, 0.01, 1000), y = LinearY(d, 0, DrawdownTop);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        EXPECT_EQ(At(on, x + dx, y + dy) == colour::LightMagenta,
                  std::abs(dx) == 2 || std::abs(dy) == 2);
    ++checked;
  }
  double t = 0.000694444;
  for (int i = 1; i <= 75; ++i, t *= std::sqrt(std::sqrt(2.0))) {
    const double d = TheisDerivative(60, t);
    if (t < 20 || NearHalfPixel(d)) continue;
    SCOPED_TRACE("model t = " + std::to_string(t));
    const int x = LogX(t, 0.01, 1000), y = LinearY(d, 0, DrawdownTop);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) EXPECT_EQ(At(on, x + dx, y + dy), colour::Yellow);
    ++checked;
  }
  EXPECT_GE(checked, 16);

  EXPECT_TRUE(back.Indices == off.Indices);
}

TEST(DerivativeProgram, KeyDInDistanceModeChangesNothingAboveTheBand) {
  DerivativeRun run(ParameterFile("DistDd"));
  ASSERT_EQ(run.Keys("n shot:before.png D shot:after.png Esc"), 0);
  const PngFile before = run.Shot("before.png"), after = run.Shot("after.png");
  ASSERT_TRUE(before.Ok && after.Ok);
  EXPECT_EQ(Differing(before, after, BandTop), 0);
  EXPECT_TRUE(TextAt(after, 1, BandRowY(0),
                     "The derivative ds/d ln t needs drawdown against time (key 2)",
                     colour::LightGrey));
}

TEST(DerivativeProgram, KeyLPromptsForTheSpacing) {
  DerivativeRun run;
  ASSERT_EQ(run.Keys("n D L shot:prompt.png Up shot:up.png Enter shot:after.png "
                     "l Down Down Down Down Down Down shot:low.png Enter Esc"),
            0);
  const std::string tail = " log cycles [Enter] to exit";
  const std::string head = "\x18 increase, \x19 decrease, derivative spacing L = ";
  EXPECT_TRUE(TextAt(run.Shot("prompt.png"), 1, 396, head + "0.20" + tail, colour::Cyan));
  EXPECT_TRUE(TextAt(run.Shot("up.png"), 1, 396, head + "0.25" + tail, colour::Cyan));
  EXPECT_TRUE(TextAt(run.Shot("low.png"), 1, 396, head + "0.00" + tail, colour::Cyan));
  const PngFile after = run.Shot("after.png");
  EXPECT_TRUE(InBand(after, "Derivative ds/d ln t on, L = 0.25 (key L)", colour::LightGrey));
  // Redrawn: the key legend is back under the menu.
  EXPECT_TRUE(TextAt(after, 1, 396, "\x18 \x19 \x1a \x1b [Esc] [1] [2] [3] [4] [5] [6] [7]",
                     colour::White));
}

// With the band line on screen, the prompts of keys 5 and 6 and the choice bars keep the
// menu bar's cyan.
TEST(DerivativeProgram, OtherPromptsKeepTheirColourWithTheBandLine) {
  DerivativeRun run;
  ASSERT_EQ(run.Keys("n D 6 shot:factor.png Enter 4 shot:scale.png 2 Esc"), 0);
  EXPECT_TRUE(TextAt(run.Shot("factor.png"), 1, 396,
                     "\x18 increase, \x19 decrease, currently 1.4142 [Enter] to exit",
                     colour::Cyan));
  EXPECT_TRUE(TextAt(run.Shot("scale.png"), 1, 396,
                     "1-Linear  2-Semilog  3-Log/Log  4-Root time/distance", colour::Cyan));
}

TEST(DerivativeProgram, Key7WritesTheDerivativeTableBesideTheUnchangedFiles) {
  DerivativeRun plain, with;
  ASSERT_EQ(plain.Keys("n 7 Esc"), 0);
  ASSERT_EQ(with.Keys("n D 7 Esc"), 0);
  EXPECT_FALSE(plain.Has("KelmoDerivative.csv"));
  for (const char* name : {"KelmoOut.csv", "KelmoOut.txt", "KelmoOut.CTN", "KelmoOut.CTD"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(plain.Has(name));
    EXPECT_EQ(with.File(name), plain.File(name));
  }

  std::istringstream table(with.File("KelmoDerivative.csv"));
  std::string line;
  std::getline(table, line);
  EXPECT_EQ(line, "time,observed_derivative,model_derivative\r");
  int rows = 0;
  while (std::getline(table, line)) {
    ++rows;
    SCOPED_TRACE(line);
    ASSERT_EQ(line.back(), '\r');
    const double t = std::stod(line);
    EXPECT_DOUBLE_EQ(t, DataTime(rows));
    const std::size_t comma = line.find(',');
    const std::string observed = line.substr(comma + 1, line.rfind(',') - comma - 1);
    EXPECT_EQ(observed.empty(), !HasDataDerivative(rows));  // near the ends there is none
    // Late in time the smoothed three-point derivative of these data is within 5e-4 of
    // the closed form (a curvature error of order u times the squared spacing; 2.4e-4
    // measured), which also keeps the markers above within 0.05 pixel.
    if (!observed.empty() && t > 20) {
      EXPECT_NEAR(std::stod(observed), TheisDerivative(DataTrans, t), 5e-4);
    }
    EXPECT_NEAR(std::stod(line.substr(line.rfind(',') + 1)), TheisDerivative(60, t), 1e-12);
  }
  EXPECT_EQ(rows, DataCount);
}

// A folder where the table goes: the band says so and the program carries on to Esc.
TEST(DerivativeProgram, TableFailureShowsInTheBand) {
  DerivativeRun run;
  fs::create_directories(run.Folder / "KelmoDerivative.csv");
  ASSERT_EQ(run.Keys("n D 7 shot:after.png Esc"), 0);
  EXPECT_TRUE(run.Has("KelmoOut.csv"));
  const PngFile after = run.Shot("after.png");
  EXPECT_TRUE(InBand(after, "Unable to write to file KelmoDerivative.csv", colour::LightRed));
  EXPECT_TRUE(InBand(after, "Derivative ds/d ln t on, L = 0.20 (key L)", colour::LightGrey));
}

}  // namespace
