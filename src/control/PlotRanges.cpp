#include "control/PlotRanges.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "control/CurveSampling.h"
#include "control/DerivativeView.h"
#include "control/ObservedData.h"
#include "control/RecoveryView.h"
#include "control/SlugRecords.h"
#include "display/GraphFrame.h"
#include "display/PowersOfTen.h"

namespace kelmo::control {

namespace {

using display::PowerOfTen;
using display::PowerOfTenMaxExponent;
using display::PowerOfTenMinExponent;
namespace slot = model::slot;

// The drawdown that the left end of a log time axis looks for, and the one below which
// the distance search stops (m).
constexpr double FirstVisibleDrawdown = 0.01;
constexpr double NegligibleDrawdown = 0.005;
constexpr double MinimumTop = 0.001;
constexpr double LogLogMinimumDrawdown = 0.01;

// Bounds of the searches. With a positive start the time search ends within about
// PointsCount steps and the distance search within PointsCount doublings; these caps
// end them when the start is zero or negative, the drawdown never reaches the limit, or
// PointsCount is below 1.
constexpr int MaxTimeSearchSteps = 1000;
constexpr int MaxDistanceDoublings = MaxPointsCount;

// A recovery view: the curve's samples are times since the stop, raised in count to reach
// the last observation after it; XStart and XEnd the smallest and largest of their
// abscissas on the view's axis, YTop the largest ordinate of the curve.
void RecoveryRanges(ModelState& state, platform::Console& console) {
  const double stop = RecoveryOf(state.Schedule)->Stop;
  state.XEnd = LastSampleTime(state);
  if (state.ParamSet[slot::LastObserved] > stop)
    ExtendToObserved(state, state.ParamSet[slot::LastObserved] - stop);
  const double atStop = ModelAtStop(state);
  const int n = std::min<int>(state.PointsCount, MaxPointsCount);
  bool any = false;
  double first = 0, last = 0, top = MinimumTop;
  double x = state.StartTime;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) x *= state.StepRatio;
    const double abscissa = SampleAbscissa(state, x);
    if (!std::isfinite(abscissa) || !(abscissa > 0)) continue;
    first = any ? std::min(first, abscissa) : abscissa;
    last = any ? std::max(last, abscissa) : abscissa;
    any = true;
    const double s = OrdinateOf(
        state, Drawdown(state, console, state.ParamSet[slot::PiezDist], stop + x), atStop);
    if (s > top) top = s;
  }
  state.XStart = any ? first : state.StartTime;
  state.XEnd = any ? last : state.XEnd;
  state.YTop = top;
}

// A slug test's head swings below static where the well oscillates: a linear ordinate then
// reaches above 0 by whole major steps, far enough for the curve's samples and the shown
// readings, at most as far as YMax below it (a reading further off stays off the graph, as
// any reading beyond the frame does). A drawdown's ordinate starts at 0.
void ReachBelowStatic(ModelState& state, platform::Console& console) {
  if (!IsSlugSolution(state.SolutionType) || state.GraphType == model::LogLog ||
      state.DistanceMode || RecoveryShown(state))
    return;
  double lowest = 0;  // NaN compares false and is passed over
  const double r = state.ParamSet[slot::PiezDist];
  const int n = std::min<int>(state.PointsCount, MaxPointsCount);
  double t = state.StartTime;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) t *= state.StepRatio;
    const double h = Drawdown(state, console, r, t);
    if (h < lowest) lowest = h;
  }
  const bool logX = state.GraphType == model::Semilog;
  if (state.ShowObserved)
    for (const ObservationWell& well : state.Wells)
      for (const model::Observation& p : well.Points)
        if (std::isfinite(p.Time) && (!logX || p.Time > 0) && p.Drawdown < lowest)
          lowest = p.Drawdown;
  display::PlotRange& range = state.PlotRange;
  if (!(lowest < 0) || !(range.YMax > 0) || !std::isfinite(range.YMax)) return;
  const double step = display::MajorLinearStep(range.YMax);
  const double reach = std::min(-lowest, range.YMax);
  // Whole steps, a hair of rounding forgiven (0.6 / 0.1 is 5.999999999999999).
  range.YMin = -std::ceil(reach / step - 1e-9) * step;
}

}  // namespace

double PowerFloor(double x) {
  int k = PowerOfTenMinExponent;
  while (k < PowerOfTenMaxExponent && PowerOfTen(k + 1) <= 1.01 * x) ++k;
  return PowerOfTen(k);
}

double PowerCeil(double x) {
  int k = PowerOfTenMinExponent;
  while (k < PowerOfTenMaxExponent && x > PowerOfTen(k)) ++k;
  return PowerOfTen(k);
}

// The double nearest m times 10^k. The product m * PowerOfTen(k) can fall below it
// (5 * 1e-6 < 5e-6), and then a round value would not map to itself.
double WholeMultiple(int m, int k) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%de%d", m, k);
  double value = 0;
  std::from_chars(text, text + length, value);
  return value;
}

double NiceCeil(double x) {
  int k = PowerOfTenMinExponent;
  while (k < PowerOfTenMaxExponent - 1 && x > PowerOfTen(k + 1)) ++k;
  int m = 1;
  while (m < 10 && x > WholeMultiple(m, k)) ++m;
  // Ten times the power is the next entry itself, so a power of ten maps to itself.
  return m == 10 ? PowerOfTen(k + 1) : WholeMultiple(m, k);
}

void ExtendToObserved(ModelState& state, double tLast) {
  while (tLast > state.XEnd && state.PointsCount < MaxPointsCount) {
    ++state.PointsCount;
    state.XEnd = LastSampleTime(state);
  }
}

double DistanceEnd(const ModelState& state, platform::Console& console) {
  const double t = state.ParamSet[slot::Time];
  double r = state.StartDistance;
  int k = 0;
  for (;;) {
    ++k;
    const double s = Drawdown(state, console, r, t);
    r = 2 * r;
    if (s < NegligibleDrawdown || k == state.PointsCount) break;
    if (k >= MaxDistanceDoublings || !std::isfinite(r)) break;
  }
  return r;
}

double TopDrawdown(const ModelState& state, platform::Console& console) {
  const double s = state.DistanceMode
                       ? Drawdown(state, console, state.XStart, state.ParamSet[slot::Time])
                       : Drawdown(state, console, state.ParamSet[slot::PiezDist], state.XEnd);
  // "No drawdown" (NaN) gets the same floor as a negligible one.
  return s >= MinimumTop ? s : MinimumTop;
}

double LogAxisStart(const ModelState& state, platform::Console& console, double x) {
  if (!state.DistanceMode && !RecoveryShown(state)) {
    const double r = state.ParamSet[slot::PiezDist];
    double t = state.StartTime;
    for (int step = 1;; ++step) {
      const double s = Drawdown(state, console, r, t);
      t = t * state.StepRatio;
      if (s > FirstVisibleDrawdown || t > state.XEnd) break;
      if (step >= MaxTimeSearchSteps || !std::isfinite(t)) break;
    }
    x = t;
  }
  return PowerFloor(x);
}

void RedrawGraph(ModelState& state, platform::Console& console, platform::FrameBuffer& screen) {
  if (RecoveryShown(state)) {
    RecoveryRanges(state, console);
  } else if (!state.DistanceMode) {
    state.XStart = state.StartTime;
    state.XEnd = LastSampleTime(state);
    if (state.ParamSet[slot::LastObserved] != 0)
      ExtendToObserved(state, state.ParamSet[slot::LastObserved]);
  } else {
    state.XStart = state.StartDistance;
    state.XEnd = DistanceEnd(state, console);
  }
  if (!RecoveryShown(state)) state.YTop = TopDrawdown(state, console);
  state.YTop = DerivativeTop(state, state.YTop);

  display::PlotRange& range = state.PlotRange;
  switch (state.GraphType) {
    case model::Semilog:
      range = {LogAxisStart(state, console, state.XStart), PowerCeil(state.XEnd), 0,
               NiceCeil(state.YTop)};
      break;
    case model::LogLog:
      range = {LogAxisStart(state, console, state.XStart), PowerCeil(state.XEnd),
               LogLogMinimumDrawdown, PowerCeil(state.YTop)};
      break;
    case model::Linear:
    case model::Root: range = {0, NiceCeil(state.XEnd), 0, NiceCeil(state.YTop)}; break;
  }
  WidenToObserved(state);
  ReachBelowStatic(state, console);
  display::DrawGraphFrame(screen, state.GraphType, state.DistanceMode, range,
                          ScreenAbscissaTitle(state), ScreenOrdinateTitle(state.SolutionType),
                          ScreenSmallAbscissa(state));
}

}  // namespace kelmo::control
