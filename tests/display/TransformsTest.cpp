#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/PowersOfTen.h"
#include "display/Transforms.h"

namespace kelmo::display {
namespace {

using Transform = int (*)(double, double, double);

struct Case {
  const char* Name;
  Transform Fn;
  double V, Min, Max;
  int Expected;
};

// Hand-worked positions: 50 + 550 f across, 14 + 286 f down, rounded halves away from zero.
TEST(Transforms, PlaceValuesWhereTheBoxPutsThem) {
  const Case cases[] = {
      {"LinearX min", LinearX, 0, 0, 100, 50},
      {"LinearX max", LinearX, 100, 0, 100, 600},
      {"LinearX half", LinearX, 50, 0, 100, 325},
      {"LinearX far beyond: the 32767 limit", LinearX, 1.0e6, 0, 1, 32767},
      {"LinearX just below the limit", LinearX, 59.4, 0, 1, 32720},
      {"LinearY no limit", LinearY, 2, 0, 1, 586},
      {"LinearY 85.5 rounds up", LinearY, 0.5, 0, 2, 86},
      {"LinearY min", LinearY, 0, 0, 7, 14},
      {"LinearY max", LinearY, 7, 0, 7, 300},
      {"LogY half way up", LogY, 1, 0.01, 100, 157},
      // A quarter of the way: 85.5 and 187.5 exactly, which the inexact logarithms must
      // not turn into a half pixel less.
      {"LogY a quarter up", LogY, 0.1, 0.01, 100, 228},
      {"LogX a quarter across", LogX, 0.1, 0.01, 100, 188},
      {"LogY min on the bottom edge", LogY, 0.01, 0.01, 100, 300},
      {"LogY max on the top edge", LogY, 100, 0.01, 100, 14},
      {"LogX a third across", LogX, 10, 1, 1000, 233},
      {"LogX min", LogX, 0.001, 0.001, 10, 50},
      {"LogX max", LogX, 10, 0.001, 10, 600},
      {"RootX half the root", RootX, 25, 0, 100, 325},
      {"RootX a sixth of the root", RootX, 1, 0, 36, 142},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Fn(c.V, c.Min, c.Max), c.Expected);
  }
}

bool InsideBox(int x, int y) { return x >= 50 && x <= 600 && y >= 14 && y <= 300; }

// Values with no pixel position land outside the box, without a float-to-int overflow.
TEST(Transforms, UndefinedPlacesFallOutsideTheBox) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"LinearX empty range", LinearX, 5, 3, 3, 0},
      {"LinearX NaN", LinearX, nan, 0, 1, 0},
      {"LinearX far below", LinearX, -1.0e300, 0, 1, 0},
      {"LinearX infinite range", LinearX, inf, 0, inf, 0},
      {"LinearY empty range", LinearY, 1, 0, 0, 0},
      {"LinearY huge", LinearY, 1.0e300, 0, 1, 0},
      {"LinearY NaN", LinearY, nan, 0, 1, 0},
      {"LinearY minus infinity", LinearY, -inf, 0, 1, 0},
      {"LogX zero", LogX, 0, 1, 1000, 0},
      {"LogX negative", LogX, -5, 1, 1000, 0},
      {"LogX empty range", LogX, 10, 10, 10, 0},
      {"LogX zero minimum", LogX, 10, 0, 1000, 0},
      {"LogX huge", LogX, 1.0e300, 1, 10, 0},
      {"LogX NaN", LogX, nan, 1, 10, 0},
      {"LogY empty range", LogY, 0.01, 0.01, 0.01, 0},
      {"LogY zero", LogY, 0, 0.01, 1, 0},
      {"LogY tiny", LogY, 1.0e-300, 0.01, 1, 0},
      {"LogY huge", LogY, 1.0e300, 0.01, 1, 0},
      {"RootX negative", RootX, -1, 0, 100, 0},
      {"RootX empty range", RootX, 4, 0, 0, 0},
      {"RootX huge", RootX, 1.0e300, 0, 1, 0},
      {"RootX infinite", RootX, inf, 0, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int p = c.Fn(c.V, c.Min, c.Max);
    EXPECT_FALSE(InsideBox(p, 150) || InsideBox(300, p)) << p;
    EXPECT_GE(p, -32768);
    EXPECT_LE(p, 32767);
  }
}

// The places before rounding, worked by hand from the same formulas: the fractions that
// the rounded forms turn into whole pixels stay fractions here.
TEST(Transforms, UnroundedPlacesKeepTheirFractions) {
  using Unrounded = double (*)(double, double, double);
  struct Case {
    const char* Name;
    Unrounded Fn;
    double V, Min, Max;
    double Expected;
  };
  const Case cases[] = {
      {"LinearX half", LinearXUnrounded, 50, 0, 100, 325},
      {"LinearX a seventh", LinearXUnrounded, 1, 0, 7, 50 + 550 / 7.0},
      {"LinearX far beyond: the 32767 limit", LinearXUnrounded, 1.0e6, 0, 1, 32767},
      {"LinearY 85.5 stays", LinearYUnrounded, 0.5, 0, 2, 85.5},
      {"LinearY no limit", LinearYUnrounded, 2, 0, 1, 586},
      {"LogX a third across", LogXUnrounded, 10, 1, 1000, 50 + 550 / 3.0},
      {"LogX min", LogXUnrounded, 0.001, 0.001, 10, 50},
      {"LogY a quarter up", LogYUnrounded, 0.1, 0.01, 100, 300 - 71.5},
      {"LogY min on the bottom edge", LogYUnrounded, 0.01, 0.01, 100, 300},
      {"LogY max on the top edge", LogYUnrounded, 100, 0.01, 100, 14},
      {"LogY a third up", LogYUnrounded, 0.1, 0.01, 10, 300 - 286 / 3.0},
      {"RootX a sixth of the root", RootXUnrounded, 1, 0, 36, 50 + 550 / 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR(c.Fn(c.V, c.Min, c.Max), c.Expected, 1e-9);
  }
}

// Where the rounded forms give no place, the unrounded ones give NaN; elsewhere the
// rounded form is the unrounded place rounded, so the figure and the screen agree.
TEST(Transforms, UnroundedPlacesAgreeWithTheScreensPixels) {
  using Unrounded = double (*)(double, double, double);
  struct Pair {
    const char* Name;
    Transform Rounded;
    Unrounded Real;
    double Min, Max;
  };
  const Pair pairs[] = {
      {"LinearX", LinearX, LinearXUnrounded, 0, 7}, {"LinearY", LinearY, LinearYUnrounded, 0, 3},
      {"LogX", LogX, LogXUnrounded, 0.001, 10},     {"LogY", LogY, LogYUnrounded, 0.01, 100},
      {"RootX", RootX, RootXUnrounded, 0, 30},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.Name);
    for (int i = 1; i <= 997; ++i) {
      const double v = p.Max * i / 613.0;
      const double real = p.Real(v, p.Min, p.Max);
      ASSERT_FALSE(std::isnan(real)) << v;
      // The log ordinate is rounded before it is turned upside down about 314.
      const int rounded = p.Rounded == LogY ? 314 - static_cast<int>(std::lround(314 - real))
                                            : static_cast<int>(std::lround(real));
      EXPECT_EQ(p.Rounded(v, p.Min, p.Max), rounded) << v;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(p.Real(nan, p.Min, p.Max)));
    EXPECT_TRUE(std::isnan(p.Real(1, p.Min, p.Min)));
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(LogXUnrounded(0, 1, 1000)));
  EXPECT_TRUE(std::isnan(LogYUnrounded(-1, 0.01, 1)));
  EXPECT_TRUE(std::isnan(LinearYUnrounded(1.0e300, 0, 1)));
  EXPECT_TRUE(std::isnan(LinearXUnrounded(-inf, 0, 1)));
  EXPECT_TRUE(std::isnan(RootXUnrounded(-1, 0, 100)));
  EXPECT_EQ(LinearXUnrounded(inf, 0, 1), 32767);
}

// One placement for every scale: the ends of the axes fall on the box's edges (drawdown
// grows downward on the linear axis, upward on the log one), and a place halfway between
// pixels shows the rounding step apart from the place itself.
TEST(Transforms, PlotPlacesPutTheAxisEndsOnTheBoxEdges) {
  struct Case {
    const char* Name;
    model::GraphType Scale;
    double X, Y;
    PlotRange Range;
    double RealX, RealY;
    int PixelX, PixelY;
  };
  const PlotRange linear{0, 100, 0, 5}, semilog{0.01, 100, 0, 5}, logs{0.01, 100, 0.01, 100},
      root{0, 36, 0, 5};
  const Case cases[] = {
      {"linear, both minima", model::Linear, 0, 0, linear, 50, 14, 50, 14},
      {"linear, both maxima", model::Linear, 100, 5, linear, 600, 300, 600, 300},
      {"semilog, both minima", model::Semilog, 0.01, 0, semilog, 50, 14, 50, 14},
      {"semilog, both maxima", model::Semilog, 100, 5, semilog, 600, 300, 600, 300},
      {"log/log, both minima", model::LogLog, 0.01, 0.01, logs, 50, 300, 50, 300},
      {"log/log, both maxima", model::LogLog, 100, 100, logs, 600, 14, 600, 14},
      {"root, both minima", model::Root, 0, 0, root, 50, 14, 50, 14},
      {"root, both maxima", model::Root, 36, 5, root, 600, 300, 600, 300},
      // 85.5 pixels from the top on the log axis, which is rounded before it is turned:
      // 314 - 86 rather than 228.5 rounded up.
      {"log/log, a quarter of each axis", model::LogLog, 0.1, 0.1, logs, 187.5, 228.5, 188, 228},
      {"linear, a half pixel down", model::Linear, 50, 0.5 * 5 / 286, linear, 325, 14.5, 325, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const PlotPlace place = PlaceOnPlot(c.Scale, c.X, c.Y, c.Range);
    EXPECT_NEAR(Unrounded(place.X), c.RealX, 1e-9);
    EXPECT_NEAR(Unrounded(place.Y), c.RealY, 1e-9);
    const Pixel pixel = Rounded(place);
    EXPECT_EQ(pixel.X, c.PixelX);
    EXPECT_EQ(pixel.Y, c.PixelY);
    EXPECT_TRUE(InsideBox(pixel));
  }
  const Pixel unknown = Rounded(PlaceOnPlot(static_cast<model::GraphType>(7), 1, 1, logs));
  EXPECT_EQ(unknown.X, OutsideCoordinate);
  EXPECT_EQ(unknown.Y, OutsideCoordinate);
  EXPECT_FALSE(InsideBox(unknown));
}

// Log/log drawdowns between half the minimum and the minimum go below the box.
TEST(Transforms, SmallLogDrawdownLandsBelowTheBox) { EXPECT_GT(LogY(0.006, 0.01, 100), 300); }

// Every entry is the double nearest its power: the decimal literal, read back exactly.
TEST(PowersOfTen, EntriesAreTheNearestDoubles) {
  for (int k = PowerOfTenMinExponent; k <= PowerOfTenMaxExponent; ++k) {
    SCOPED_TRACE(k);
    const std::string literal = "1e" + std::to_string(k);
    EXPECT_EQ(PowerOfTen(k), std::strtod(literal.c_str(), nullptr));
  }
  // The entries that repeated multiplication by 10 from 1e-10 gets wrong.
  EXPECT_EQ(PowerOfTen(-4), 0.0001);
  EXPECT_EQ(PowerOfTen(-5), 0.00001);
  EXPECT_EQ(PowerOfTen(25), 1e25);
}

}  // namespace
}  // namespace kelmo::display
