#include "control/Wells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <iterator>
#include <memory>
#include <utility>

#include "control/ObservedData.h"
#include "control/Settings.h"
#include "control/PlotRanges.h"
#include "display/PowersOfTen.h"
#include "observations/ObservationFile.h"

namespace kelmo::control {

namespace {

namespace slot = model::slot;

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A distance the image-well solutions can use: finite and above zero.
std::optional<double> UsableDistance(std::optional<double> r) {
  if (r && std::isfinite(*r) && *r > 0) return r;
  return std::nullopt;
}

std::string Prefixed(std::string_view fileName, std::string_view message) {
  return std::string(fileName) + ": " + std::string(message);
}

// The one question of several wells: whether the files' Q replaces the parameter file's.
std::optional<bool> AskUseFilesQ(platform::Console& console, platform::Keyboard& keys,
                                 std::size_t wellCount) {
  const std::string wells = wellCount == 1 ? "1 observation well"
                                           : std::to_string(wellCount) + " observation wells";
  return AskYesNo(
      console, keys,
      {"   About to read " + wells + ".  Should the Q value of their files",
       " take precedence over that in KelmoIn.txt? Each well keeps its own r."});
}

// The largest power of ten of the axis table not above x (x > 0), with no allowance:
// x must not fall left of the axis.
double PowerAtOrBelow(double x) {
  int k = display::PowerOfTenMinExponent;
  while (k < display::PowerOfTenMaxExponent && display::PowerOfTen(k + 1) <= x) ++k;
  return display::PowerOfTen(k);
}

int ClampedSelection(const ModelState& state) {
  const int count = static_cast<int>(state.Wells.size());
  return std::clamp(state.SelectedWell, 0, std::max(count - 1, 0));
}

}  // namespace

std::vector<std::string> ObservationFileNames(const std::string& line) {
  if (line.find(';') == std::string::npos) return {line};
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(';', start);
    std::string name =
        Trimmed(std::string_view(line).substr(start, end == std::string::npos ? end : end - start));
    if (!name.empty()) names.push_back(std::move(name));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

std::string ShortNumber(double value) {
  char text[48];
  const double size = std::fabs(value);
  if (!(size < 1e7)) {
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
  }
  const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  if (result.find('.') != std::string::npos) {
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
  }
  return result == "-0" ? "0" : result;
}

void AddWellFile(std::string_view fileName, const observations::ObservationFile& file,
                 WellsRead& read) {
  for (const auto& message : file.Messages) read.Messages.push_back(Prefixed(fileName, message));
  if (file.Failure) {
    read.Messages.push_back(Prefixed(fileName, *file.Failure));
    return;
  }
  if (file.MoreThanTable)
    read.Messages.push_back(Prefixed(fileName, "only the first 200 observations are used"));
  for (const observations::ObservationSeries& series : file.Series)
    read.Wells.push_back({series.Name.empty() ? std::string(fileName) : series.Name,
                          UsableDistance(series.Distance), series.DischRate, series.Points});
}

DisplayFileOutcome LoadWells(ModelState& state, platform::Console& console,
                             platform::Keyboard& keys, platform::FileSystem& files,
                             const std::vector<std::string>& fileNames,
                             const Settings& settings) {
  WellsRead read;
  for (const std::string& name : fileNames) {
    std::unique_ptr<std::istream> in = files.OpenForReading(name);
    if (!in) {
      read.Messages.push_back(Prefixed(name, "not found or can't be read"));
      continue;
    }
    const std::string bytes{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
    in.reset();
    AddWellFile(name, observations::ReadObservationFile(bytes, settings.For(name)), read);
  }
  return UseWells(state, console, keys, std::move(read));
}

DisplayFileOutcome UseWells(ModelState& state, platform::Console& console,
                            platform::Keyboard& keys, WellsRead read) {
  std::vector<WellRead>& wells = read.Wells;
  std::vector<std::string>& messages = read.Messages;
  if (wells.size() > MostWells) {
    messages.push_back(std::to_string(wells.size()) + " observation wells read, the first " +
                       std::to_string(MostWells) + " are shown");
    wells.resize(MostWells);
  }
  const double parameterDistance = state.ParamSet[slot::PiezDist];
  for (const WellRead& well : wells)
    if (!well.Distance)
      messages.push_back(well.Name + ": no r in its file, PiezDist " +
                         ShortNumber(parameterDistance) + " m of KelmoIn.txt used");
  const auto withQ = std::find_if(wells.begin(), wells.end(),
                                  [](const WellRead& well) { return well.DischRate.has_value(); });
  if (withQ != wells.end()) {
    const bool differ = std::any_of(wells.begin(), wells.end(), [&](const WellRead& well) {
      return well.DischRate && *well.DischRate != *withQ->DischRate;
    });
    if (differ)
      messages.push_back("the files give different Q; with y, " + ShortNumber(*withQ->DischRate) +
                         " m3/d of " + withQ->Name + " is used");
  }

  WriteObservationMessages(state, console, messages);
  if (wells.empty()) {
    const std::string failure = "no observation well could be used";
    state.StartupMessages.push_back(failure);
    ReportBadDisplayFile(state, console, std::string(MessageIndent) + failure);
    return DisplayFileOutcome::Done;
  }
  if (!messages.empty()) console.Delay(2000);

  if (withQ != wells.end()) {
    const std::optional<bool> useFilesQ = AskUseFilesQ(console, keys, wells.size());
    if (!useFilesQ) return DisplayFileOutcome::KeysExhausted;
    if (*useFilesQ) state.ParamSet[slot::DischRate] = *withQ->DischRate;
  }

  state.Wells.clear();
  for (WellRead& well : wells)
    state.Wells.push_back({std::move(well.Name), well.Distance.value_or(parameterDistance),
                           std::move(well.Points)});
  SelectWell(state, 0);
  // One well is shown as one file's: the state keeps no list of one.
  if (state.Wells.size() == 1) state.Wells.clear();
  return DisplayFileOutcome::Done;
}

void SelectWell(ModelState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.Wells.size())) return;
  state.SelectedWell = index;
  const ObservationWell& well = state.Wells[static_cast<std::size_t>(index)];
  ShowObservations(state, well.Points);
  state.ParamSet[slot::PiezDist] = well.Distance;
}

bool SelectNextWell(ModelState& state) {
  const int count = static_cast<int>(state.Wells.size());
  if (count < 2) {
    const bool observed = state.ShowObserved && state.ObservedCount > 0;
    state.KeyMessages.push_back(
        {observed ? "One observation well: key W chooses among several (line 16: a.txt;b.txt)"
                  : "No observation wells: key W chooses among several (line 16: a.txt;b.txt)",
         display::colour::LightGrey});
    return false;
  }
  const int selected = ClampedSelection(state);
  state.Wells[static_cast<std::size_t>(selected)].Distance = state.ParamSet[slot::PiezDist];
  SelectWell(state, (selected + 1) % count);
  return true;
}

bool WellKeyLeftCurve(const ModelState& state, std::optional<KeyCode> lastKey) {
  return (lastKey == key::NextWell || lastKey == key::NextWellUpper) && state.Wells.size() < 2;
}

double WellDistance(const ModelState& state, int index) {
  if (index == ClampedSelection(state)) return state.ParamSet[slot::PiezDist];
  if (index < 0 || index >= static_cast<int>(state.Wells.size()))
    return state.ParamSet[slot::PiezDist];
  return state.Wells[static_cast<std::size_t>(index)].Distance;
}

namespace {

std::uint8_t OtherColour(const ModelState& state, int index) {
  const int selected = ClampedSelection(state);
  const int order = index < selected ? index : index - 1;
  constexpr int Colours = static_cast<int>(std::size(display::colour::OtherWellColours));
  return display::colour::OtherWellColours[std::clamp(order, 0, Colours - 1)];
}

}  // namespace

std::uint8_t WellPointColour(const ModelState& state, int index) {
  return index == ClampedSelection(state) ? display::colour::LightBlue : OtherColour(state, index);
}

std::uint8_t WellCurveColour(const ModelState& state, int index) {
  return index == ClampedSelection(state) ? display::colour::LightGreen : OtherColour(state, index);
}

std::vector<WellAtTime> WellsAtTime(const ModelState& state) {
  std::vector<WellAtTime> points;
  if (state.Wells.size() < 2) return points;
  const double time = state.ParamSet[slot::Time];
  for (int i = 0; i < static_cast<int>(state.Wells.size()); ++i) {
    std::optional<WellAtTime> nearest;
    double nearestGap = 0;
    for (const model::Observation& p : state.Wells[static_cast<std::size_t>(i)].Points) {
      if (!std::isfinite(p.Time) || !std::isfinite(p.Drawdown)) continue;
      const double gap = std::fabs(p.Time - time);
      // A NaN Time gives NaN gaps: the first finite point is then taken.
      if (!nearest || gap < nearestGap) {
        nearest = WellAtTime{i, WellDistance(state, i), p.Time, p.Drawdown};
        nearestGap = gap;
      }
    }
    if (nearest) points.push_back(*nearest);
  }
  return points;
}

void WidenToWells(ModelState& state) {
  if (!state.ShowObserved || state.Wells.size() < 2) return;
  struct Place {
    double X, Y;
  };
  std::vector<Place> places;
  if (state.DistanceMode) {
    for (const WellAtTime& p : WellsAtTime(state)) places.push_back({p.Distance, p.Drawdown});
  } else {
    for (const ObservationWell& well : state.Wells)
      for (const model::Observation& p : well.Points) places.push_back({p.Time, p.Drawdown});
  }
  const bool logX = state.GraphType == model::Semilog || state.GraphType == model::LogLog;
  // As for one well's points: a point with no place on the axes widens nothing.
  bool any = false;
  double first = 0, last = 0, largest = 0;
  for (const Place& p : places) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    if (logX && !(p.X > 0)) continue;
    first = any ? std::min(first, p.X) : p.X;
    last = any ? std::max(last, p.X) : p.X;
    largest = any ? std::max(largest, p.Y) : p.Y;
    any = true;
  }
  if (!any) return;
  display::PlotRange& range = state.PlotRange;
  if (logX && first < range.XMin) range.XMin = PowerAtOrBelow(first);
  if (last > range.XMax) range.XMax = logX ? PowerCeil(last) : NiceCeil(last);
  if (largest > range.YMax)
    range.YMax = state.GraphType == model::LogLog ? PowerCeil(largest) : NiceCeil(largest);
}

}  // namespace kelmo::control
