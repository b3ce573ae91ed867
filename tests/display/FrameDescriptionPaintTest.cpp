// The frame buffer painter of the frame description against the drawing code it replaced,
// kept here verbatim as the reference: every scale, both abscissas and ranges proper and
// degenerate must give the same screen, pixel for pixel, and leave the same colour set.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

#include "display/FrameDescription.h"
#include "display/GraphFrame.h"
#include "display/PowersOfTen.h"
#include "display/ScreenTestSupport.h"
#include "display/Transforms.h"
#include "platform/FixedPoint.h"

namespace kelmo::display {
namespace {

// ---- The direct drawing code, as it was before the frame was described. ----

using model::Linear;
using model::LogLog;
using model::Root;
using model::Semilog;
using platform::FormatFixed;
using platform::FrameBuffer;

constexpr std::string_view Title = "Kelmo - Type curves";
// The four arrow glyphs, each followed by a space, then the command keys.
constexpr std::string_view KeyLegend = "\x18 \x19 \x1a \x1b [Esc] [1] [2] [3] [4] [5] [6] [7]";
constexpr std::string_view YAxisTitle = "Drawdown m";

constexpr int XLabelY = 310;
constexpr int YLabelX = 10;
constexpr int LogXLabelShift = 16;
constexpr int RootXLabelShift = 10;

// Bounds for the loops that step by repeated addition or by decades. A proper axis needs
// at most about 11 major steps, 51 short marks or 51 decades; the caps only keep a
// degenerate range from spinning.
constexpr int MaxAxisSteps = 200;
constexpr int MaxDecades = 60;

// Above this a linear axis has no major step in the powers table.
constexpr double LargestLinearMax = 10.0 * PowersOfTen.back();
// At or below this a linear axis has no proper major step.
constexpr double SmallestLinearMax = 1.0e-9;

// One axis as the generic drawers see it: where a value goes, and how its grid line,
// short marks and label are drawn at that place.
struct Axis {
  std::function<int(double)> Place;
  std::function<void(int)> GridLine;
  std::function<void(int)> ShortMarks;
  std::function<void(int, double)> Label;  // sets white, then writes FormatTickValue
  std::function<void()> Title;
};

void WriteLabel(FrameBuffer& screen, int x, int y, double v) {
  screen.SetColor(colour::White);
  screen.OutTextXY(x, y, FormatTickValue(v));
}

Axis HorizontalAxis(FrameBuffer& screen, bool distanceMode, std::function<int(double)> place,
                    int labelShift) {
  return Axis{
      std::move(place), [&screen](int x) { screen.Line(x, BoxTop, x, BoxBottom); },
      [&screen](int x) {
        screen.Line(x, BoxTop, x, BoxTop + 5);
        screen.Line(x, BoxBottom, x, BoxBottom - 5);
      },
      [&screen, labelShift](int x, double v) { WriteLabel(screen, x - labelShift, XLabelY, v); },
      // The title keeps the colour last set: light grey after linear short marks.
      [&screen, distanceMode] {
        screen.OutTextXY(295, 322, distanceMode ? "Distance (m)" : "Time (days)");
      }};
}

Axis VerticalAxis(FrameBuffer& screen, std::function<int(double)> place) {
  return Axis{std::move(place), [&screen](int y) { screen.Line(BoxLeft, y, BoxRight, y); },
              [&screen](int y) {
                screen.Line(BoxLeft, y, BoxLeft + 7, y);
                screen.Line(BoxRight, y, BoxRight - 7, y);
              },
              [&screen](int y, double v) { WriteLabel(screen, YLabelX, y, v); },
              [&screen] {
                screen.SetColor(colour::White);
                for (std::size_t i = 0; i < YAxisTitle.size(); ++i)
                  screen.OutTextXY(0, 121 + 9 * static_cast<int>(i), YAxisTitle.substr(i, 1));
              }};
}

// Index of the largest power in the table with the next power still below max, from
// `offset` places ahead: offset 1 finds the major step S (S < max <= 10 S), offset 2 the
// short-mark step S / 10.
std::size_t StepIndex(double max, std::size_t offset) {
  std::size_t i = 0;
  while (i + offset < PowersOfTen.size() && PowersOfTen[i + offset] < max) ++i;
  return i;
}

// Whether the running sum of steps has reached the maximum. Ten additions of 0.1 make
// 0.9999999999999999, which counts as 1: otherwise the last step would draw a grid line
// under the frame and a label ("1.0") over the closing one (" 1.0").
bool ReachedMax(double v, double max, double step) { return v >= max - 1e-9 * step; }

// 0 to max in major steps of a power of ten, with short marks when fewer than five fit.
// firstAt and lastAt are the places of 0 and max when the range has no proper step.
void DrawLinearAxis(FrameBuffer& screen, const Axis& axis, double max, int firstAt, int lastAt) {
  if (!(max > SmallestLinearMax && max <= LargestLinearMax)) {
    // No step to count in (also NaN and infinity): the two end labels only.
    axis.Label(firstAt, 0.0);
    axis.Label(lastAt, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(0.0), 0.0);
  const double step = PowersOfTen[StepIndex(max, 1)];
  double v = step;
  int steps = 0;
  do {
    const int at = axis.Place(v);
    screen.SetColor(colour::LightGrey);
    axis.GridLine(at);
    axis.Label(at, v);
    v += step;
  } while (!ReachedMax(v, max, step) && ++steps < MaxAxisSteps);
  // The frame takes the place of a grid line at the maximum.
  axis.Label(axis.Place(max), max);
  if (5.0 * step > max) {
    screen.SetColor(colour::LightGrey);
    const double shortStep = PowersOfTen[StepIndex(max, 2)];
    v = shortStep;
    steps = 0;
    do {
      axis.ShortMarks(axis.Place(v));
      v += shortStep;
    } while (!ReachedMax(v, max, shortStep) && ++steps < MaxAxisSteps);
  }
  axis.Title();
}

// Whether decade boundary a lies below the maximum b. Table powers compare exactly; the
// tolerance only matters for an end that was not taken from the table.
bool BelowPower(double a, double b) { return a < b && !(std::fabs(a - b) <= 1e-12 * b); }

// The table index of a power of ten, or -1 when v is not (near) one.
int PowerIndex(double v) {
  for (std::size_t i = 0; i < PowersOfTen.size(); ++i)
    if (std::fabs(v - PowersOfTen[i]) <= 1e-12 * PowersOfTen[i]) return static_cast<int>(i);
  return -1;
}

// min to max, both powers of ten: short marks at 2 to 9 times each decade base, a grid
// line with its label at each inner decade boundary, labels at the two ends.
void DrawLogAxis(FrameBuffer& screen, const Axis& axis, double min, double max, int firstAt,
                 int lastAt) {
  if (!(min > 0 && max > min && std::isfinite(max))) {
    // Empty, reversed or unusable range: the transforms have no width to divide by.
    axis.Label(firstAt, min);
    axis.Label(lastAt, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(min), min);
  double base = min;
  int baseIndex = PowerIndex(min);
  int k = 2, decades = 0;
  for (;;) {
    const double v = k * base;
    const int at = axis.Place(v);
    screen.SetColor(colour::LightGrey);
    if (k == 1) {
      axis.GridLine(at);
      axis.Label(at, v);
    } else {
      axis.ShortMarks(at);
    }
    if (++k < 10) continue;
    double next;
    if (baseIndex >= 0 && baseIndex + 1 < static_cast<int>(PowersOfTen.size())) {
      next = PowersOfTen[static_cast<std::size_t>(++baseIndex)];
    } else {
      next = 10.0 * base;
      baseIndex = -1;
    }
    if (!BelowPower(next, max) || ++decades >= MaxDecades) break;
    k = 1;
    base = next;
  }
  axis.Label(axis.Place(max), max);
  axis.Title();
}

// Six equal steps of the square root of the abscissa, labelled with the abscissa itself.
void DrawRootXAxis(const Axis& axis, double min, double max) {
  const double root = std::sqrt(max);
  if (!(std::isfinite(max) && std::isfinite(min) && root > min)) {
    axis.Label(BoxLeft, 0.0);
    axis.Label(BoxRight, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(0.0), 0.0);
  const double step = root / 6.0;
  double r = step;
  int steps = 0;
  do {
    // Drawn in the colour the previous label left set: white.
    const int at = axis.Place(r * r);
    axis.GridLine(at);
    axis.Label(at, r * r);
    r += step;
  } while (!(r > root) && ++steps < MaxAxisSteps);
  axis.Label(axis.Place(root * root), root * root);
  axis.Title();
}

void OldDrawGraphFrame(FrameBuffer& screen, std::uint8_t graphType, bool distanceMode,
                       const PlotRange& range) {
  screen.Clear();
  const PlotRange r = range;
  const Axis linearX = HorizontalAxis(
      screen, distanceMode, [r](double v) { return LinearX(v, 0.0, r.XMax); }, 0);
  const Axis logX = HorizontalAxis(
      screen, distanceMode, [r](double v) { return LogX(v, r.XMin, r.XMax); }, LogXLabelShift);
  const Axis rootX = HorizontalAxis(
      screen, distanceMode, [r](double v) { return RootX(v, r.XMin, r.XMax); }, RootXLabelShift);
  const Axis linearY = VerticalAxis(screen, [r](double v) { return LinearY(v, 0.0, r.YMax); });
  const Axis logY = VerticalAxis(screen, [r](double v) { return LogY(v, r.YMin, r.YMax); });

  // A degenerate range labels its ends where a proper one puts them: the box edges.
  switch (graphType) {
    case Linear:
      DrawLinearAxis(screen, linearX, r.XMax, BoxLeft, BoxRight);
      DrawLinearAxis(screen, linearY, r.YMax, BoxTop, BoxBottom);
      break;
    case Semilog:
      DrawLogAxis(screen, logX, r.XMin, r.XMax, BoxLeft, BoxRight);
      DrawLinearAxis(screen, linearY, r.YMax, BoxTop, BoxBottom);
      break;
    case LogLog:
      DrawLogAxis(screen, logX, r.XMin, r.XMax, BoxLeft, BoxRight);
      DrawLogAxis(screen, logY, r.YMin, r.YMax, BoxBottom, BoxTop);
      break;
    case Root:
      DrawRootXAxis(rootX, r.XMin, r.XMax);
      DrawLinearAxis(screen, linearY, r.YMax, BoxTop, BoxBottom);
      break;
    default: break;
  }

  // The frame goes over the grid lines at the edges.
  screen.SetColor(colour::White);
  screen.OutTextXY(260, 1, Title);
  screen.Line(BoxLeft, BoxTop, BoxRight, BoxTop);
  screen.Line(BoxLeft, BoxBottom, BoxRight, BoxBottom);
  screen.Line(BoxLeft, BoxTop, BoxLeft, BoxBottom);
  screen.Line(BoxRight, BoxTop, BoxRight, BoxBottom);
  screen.OutTextXY(1, 396, KeyLegend);
}

// ---- End of the reference. ----

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(PaintedFrame, EqualsTheDirectDrawingForEveryScaleModeAndRange) {
  // Linear and root maxima: proper ones with and without short marks, steps that add up
  // inexactly (0.3, 7.5), and the degenerate ends of the linear rule.
  const double linearMax[] = {1,  2,   4,   5,    10,    40, 100, 0.03, 0.3, 7.5,
                              36, 123, 1e6, 1e-9, 1e-12, 0,  -1,  NaN,  Inf, 1e45};
  struct LogRange {
    double Min, Max;
  };
  // Powers of ten one decade and many apart, ends off the powers, empty and reversed.
  const LogRange logRanges[] = {{1e-3, 10},    {1e-4, 1e3},        {0.01, 100}, {1, 10},
                                {1e-10, 1e40}, {2, 300},           {1, 1},      {10, 1},
                                {0, 10},       {-1, 10},           {NaN, 10},   {1e-3, Inf},
                                {1e-3, NaN},   {0.1, 0.1000000001}};
  struct Case {
    int Scale;
    double XMin, XMax, YMin, YMax;
  };
  std::vector<Case> cases;
  for (const double x : linearMax)
    for (const double y : linearMax) {
      cases.push_back({Linear, 0, x, 0, y});
      cases.push_back({Root, 0, x, 0, y});
    }
  for (const auto& x : logRanges) {
    for (const double y : linearMax) cases.push_back({Semilog, x.Min, x.Max, 0, y});
    for (const auto& y : logRanges) cases.push_back({LogLog, x.Min, x.Max, y.Min, y.Max});
  }

  FrameBuffer painted, drawn;
  for (const auto& c : cases)
    for (const bool distanceMode : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "scale " << c.Scale << " distance " << distanceMode << " x " << c.XMin
                   << " to " << c.XMax << " y " << c.YMin << " to " << c.YMax);
      const PlotRange range{c.XMin, c.XMax, c.YMin, c.YMax};
      painted.SetColor(colour::Cyan);
      drawn.SetColor(colour::Cyan);
      DrawGraphFrame(painted, static_cast<model::GraphType>(c.Scale), distanceMode, range);
      OldDrawGraphFrame(drawn, static_cast<std::uint8_t>(c.Scale), distanceMode, range);
      ASSERT_TRUE(test::SameScreen(painted, drawn));
      EXPECT_EQ(painted.Color(), drawn.Color());
    }
}

}  // namespace
}  // namespace kelmo::display
