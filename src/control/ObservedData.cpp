#include "control/ObservedData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "control/PlotRanges.h"
#include "display/PowersOfTen.h"
#include "model/CurvePoint.h"

namespace kelmo::control {

namespace {

// The largest power of ten of the axis table not above x (x > 0); the table's first
// entry below it. Unlike PowerFloor there is no 1 % allowance: x must not fall left of
// the axis.
double PowerAtOrBelow(double x) {
  int k = display::PowerOfTenMinExponent;
  while (k < display::PowerOfTenMaxExponent && display::PowerOfTen(k + 1) <= x) ++k;
  return display::PowerOfTen(k);
}

}  // namespace

void ShowObservations(ModelState& state, const std::vector<model::Observation>& points) {
  const int count = static_cast<int>(std::min<std::size_t>(points.size(), model::TableSize));
  state.ObservedCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i)
    state.ObservedSet[i] = {points[i - 1].Time, points[i - 1].Drawdown};
  state.ParamSet[model::slot::LastObserved] = count > 0 ? state.ObservedSet[count].Abscissa : 0;
}

void WriteObservationMessages(ModelState& state, platform::Console& console,
                              const std::vector<std::string>& messages) {
  for (const auto& message : messages) console.WriteLine(std::string(MessageIndent) + message);
  state.StartupMessages.insert(state.StartupMessages.end(), messages.begin(), messages.end());
}

void WidenToObserved(ModelState& state) {
  if (!state.ShowObserved || state.DistanceMode) return;
  const int count = std::clamp<int>(state.ObservedCount, 0, model::TableSize);
  const bool logTime = state.GraphType == model::Semilog || state.GraphType == model::LogLog;
  // A point with no place on the axes (a NaN or infinite value, or a time not above 0
  // on a log time axis) is not plotted, and widens nothing.
  bool any = false;
  double firstTime = 0, lastTime = 0, largest = 0;
  for (int i = 1; i <= count; ++i) {
    const model::ObservedPoint& point = state.ObservedSet[i];
    if (!std::isfinite(point.Abscissa) || !std::isfinite(point.Drawdown)) continue;
    if (logTime && !(point.Abscissa > 0)) continue;
    firstTime = any ? std::min(firstTime, point.Abscissa) : point.Abscissa;
    lastTime = any ? std::max(lastTime, point.Abscissa) : point.Abscissa;
    largest = any ? std::max(largest, point.Drawdown) : point.Drawdown;
    any = true;
  }
  if (!any) return;

  display::PlotRange& range = state.PlotRange;
  if (logTime && firstTime < range.XMin) range.XMin = PowerAtOrBelow(firstTime);
  if (lastTime > range.XMax) range.XMax = logTime ? PowerCeil(lastTime) : NiceCeil(lastTime);
  if (largest > range.YMax)
    range.YMax = state.GraphType == model::LogLog ? PowerCeil(largest) : NiceCeil(largest);
}

}  // namespace kelmo::control
