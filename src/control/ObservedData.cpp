#include "control/ObservedData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "control/PlotRanges.h"
#include "control/Wells.h"
#include "display/PowersOfTen.h"
#include "model/CurvePoint.h"
#include "observations/DisplayFileParser.h"
#include "observations/TextObservations.h"
#include "observations/Thinning.h"

namespace kelmo::control {

namespace {

namespace slot = model::slot;

// Message lines of the text phase are indented as the display file's note is.
constexpr std::string_view MessageIndent = "   ";

void WriteMessages(platform::Console& console, const std::vector<std::string>& messages) {
  for (const auto& message : messages) console.WriteLine(std::string(MessageIndent) + message);
}

// The largest power of ten of the axis table not above x (x > 0); the table's first
// entry below it. Unlike PowerFloor there is no 1 % allowance: x must not fall left of
// the axis.
double PowerAtOrBelow(double x) {
  int k = display::PowerOfTenMinExponent;
  while (k < display::PowerOfTenMaxExponent && display::PowerOfTen(k + 1) <= x) ++k;
  return display::PowerOfTen(k);
}

}  // namespace

namespace {

TextObservedData PrepareRead(observations::ObservationsRead read);

}  // namespace

TextObservedData PrepareTextObservations(std::string_view bytes) {
  return PrepareRead(observations::ReadTextObservations(bytes));
}

namespace {

TextObservedData PrepareRead(observations::ObservationsRead read) {
  TextObservedData data;
  data.Messages = std::move(read.Messages);
  if (read.Failure || read.Series.empty()) {
    data.Failure = read.Failure.value_or("no observations");
    return data;
  }
  // One series: a file of several is read as several wells (Wells.h).
  const observations::ObservationSeries& series = read.Series.front();
  data.DischRate = series.DischRate;
  data.Distance = series.Distance;
  data.Points = observations::Thin(series.Points, model::TableSize);
  if (data.Points.size() < series.Points.size())
    data.Messages.push_back(
        observations::ThinningMessage(series.Points.size(), data.Points.size(), series.Name));
  if (data.Points.size() < static_cast<std::size_t>(observations::MinimumObserved)) {
    data.Failure = "only " + std::to_string(data.Points.size()) + " usable rows (" +
                   std::to_string(observations::MinimumObserved) + " needed)";
    data.Points.clear();
  }
  return data;
}

}  // namespace

DisplayFileOutcome LoadTextObservations(ModelState& state, platform::Console& console,
                                        platform::Keyboard& keys, std::string_view bytes) {
  observations::ObservationsRead read = observations::ReadTextObservations(bytes);
  // A file of several wells (a well or distance column) is an analysis of several wells.
  if (read.Series.size() > 1) {
    WellsRead wells;
    AddTextWells(state.DisplayFileName, read, wells);
    return UseWells(state, console, keys, std::move(wells));
  }
  const TextObservedData data = PrepareRead(std::move(read));
  WriteMessages(console, data.Messages);
  state.StartupMessages.insert(state.StartupMessages.end(), data.Messages.begin(),
                               data.Messages.end());
  if (data.Failure) {
    ReportBadDisplayFile(state, console, std::string(MessageIndent) + *data.Failure);
    return DisplayFileOutcome::Done;
  }
  if (!data.Messages.empty()) console.Delay(2000);

  // Q and R as the display file offers them, but only what the file gives.
  if (data.DischRate || data.Distance) {
    const std::optional<bool> useFileQR = AskUseFileQR(console, keys, state.DisplayFileName);
    if (!useFileQR) return DisplayFileOutcome::KeysExhausted;
    if (*useFileQR) {
      if (data.DischRate) state.ParamSet[slot::DischRate] = *data.DischRate;
      if (data.Distance) state.ParamSet[slot::PiezDist] = *data.Distance;
    }
  }

  const int count = static_cast<int>(data.Points.size());
  state.ObservedCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i)
    state.ObservedSet[i] = {data.Points[i - 1].Time, data.Points[i - 1].Drawdown};
  state.ParamSet[slot::LastObserved] = state.ObservedSet[count].Abscissa;
  return DisplayFileOutcome::Done;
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
