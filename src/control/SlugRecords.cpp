#include "control/SlugRecords.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>

#include "control/FitKeys.h"
#include "control/ObservedData.h"
#include "control/Settings.h"
#include "control/Wells.h"
#include "display/Band.h"
#include "display/PlotLine.h"
#include "observations/TextFields.h"
#include "solutions/SolutionTable.h"
#include "text/NumberText.h"

namespace kelmo::control {

namespace {

// The first finite reading other than 0: the sign of every H0, and H0 itself for want of one.
std::optional<double> FirstReading(const std::vector<model::Observation>& points) {
  for (const model::Observation& p : points)
    if (std::isfinite(p.Time) && std::isfinite(p.Drawdown) && p.Drawdown != 0) return p.Drawdown;
  return std::nullopt;
}

std::optional<double> FromVolume(std::optional<double> volume, double rc, std::string& why) {
  if (!volume) return std::nullopt;
  const double h0 = *volume / (std::numbers::pi * rc * rc);
  if (rc > 0 && std::isfinite(h0) && h0 > 0) return h0;
  why = "slug volume needs CasingRad > 0 (line 11), not used";
  return std::nullopt;
}

std::string Metres(double value) { return text::SignificantText(value, 4) + " m"; }

void Say(ModelState& state, platform::Console& console, const std::string& line) {
  WriteObservationMessages(state, console, {line});
}

}  // namespace

bool IsSlugSolution(int solution) {
  const solutions::SolutionEntry* entry = solutions::FindSolution(solution);
  return entry != nullptr && (entry->Info->Kinds & model::SlugHead) != 0;
}

std::string_view ScreenOrdinateTitle(int solution) {
  return IsSlugSolution(solution) ? "H/H0" : std::string_view{};
}

display::SmallAbscissa ScreenSmallAbscissa(const ModelState& state) {
  return IsSlugSolution(state.SolutionType) && !state.DistanceMode ? display::SmallAbscissa::Powers
                                                                   : display::SmallAbscissa::Fixed;
}

std::optional<SlugStart> SlugH0Of(const observations::FileSettings& settings,
                                  const observations::SlugComments& comments, double rc,
                                  const std::vector<model::Observation>& points, std::string& why) {
  const std::optional<double> first = FirstReading(points);
  if (!first) return std::nullopt;
  std::optional<SlugStart> start;
  if (settings.SlugH0) start = SlugStart{*settings.SlugH0, H0Source::Setting};
  else if (const auto h0 = FromVolume(settings.SlugVolume, rc, why))
    start = SlugStart{*h0, H0Source::SettingVolume};
  else if (comments.H0) start = SlugStart{*comments.H0, H0Source::Comment};
  else if (const auto h0c = FromVolume(comments.Volume, rc, why))
    start = SlugStart{*h0c, H0Source::CommentVolume};
  else start = SlugStart{*first, H0Source::FirstReading};
  start->H0 = std::copysign(std::fabs(start->H0), *first);
  return start;
}

void NormaliseSlugReadings(std::vector<model::Observation>& points, double h0) {
  if (!(h0 != 0) || !std::isfinite(h0)) return;
  for (model::Observation& p : points) p.Drawdown /= h0;
}

std::string SlugH0Line(const std::string& well, const SlugStart& start) {
  const std::string size = Metres(std::fabs(start.H0));
  std::string from;
  switch (start.Source) {
    case H0Source::Setting: from = "H0 = " + size + " of KelmoIn.txt"; break;
    case H0Source::SettingVolume: from = "H0 = " + size + " from the slug volume"; break;
    case H0Source::Comment: from = "H0 = " + size + " of its file"; break;
    case H0Source::CommentVolume: from = "H0 = " + size + " from its file's slug volume"; break;
    case H0Source::FirstReading: from = "H0 = " + size + ", its first reading (none given)"; break;
  }
  std::string line = "Slug " + observations::Printable(well) + ": " + from + "; shown as H/H0";
  if (line.size() > 77) line = "Slug: " + from;
  return line.substr(0, 77);
}

std::optional<WellTimeLag> TimeLagOf(const ModelState& state, const ObservationWell& well) {
  if (well.SlugH0 == 0) return std::nullopt;
  const std::optional<fit::TimeLag> lag = fit::BasicTimeLag(well.Points, state.TimeLagWindow);
  if (!lag) return std::nullopt;
  double k = std::numeric_limits<double>::quiet_NaN();
  if (state.ScreenLength)
    k = fit::HvorslevConductivity(
        lag->T0, state.ParamSet[model::solution_params::SlugCasingRadius.Slot],
        state.ParamSet[model::solution_params::SlugScreenRadius.Slot], *state.ScreenLength);
  return WellTimeLag{*lag, k};
}

std::string TimeLagLine(const std::string& well, const WellTimeLag& lag) {
  const double minutes = lag.Lag.T0 * 1440;
  std::string line = "Hvorslev " + observations::Printable(well) +
                     ": T0 = " + text::SignificantText(minutes, 3) + " min, " +
                     std::to_string(lag.Lag.Points) + " points " +
                     text::SignificantText(lag.Lag.FirstTime * 1440, 2) + "-" +
                     text::SignificantText(lag.Lag.LastTime * 1440, 2) + " min";
  if (std::isfinite(lag.K)) line += ", K = " + text::SignificantText(lag.K, 3) + " m/d";
  return line.size() > 77 ? line.substr(0, 77) : line;
}

model::KeySet TimeLagKeys() {
  model::KeySet set;
  set.set(TimeLagEarlier).set(TimeLagLater);
  return set;
}

bool MoveTimeLagWindow(ModelState& state, bool earlier) {
  const ObservationWell* well = SelectedWell(state);
  if (!IsSlugSolution(state.SolutionType) || well == nullptr || well->SlugH0 == 0) {
    state.KeyMessages.push_back(
        {"Keys [ and ] move Hvorslev's window of a slug record", display::colour::LightGrey});
    return false;
  }
  fit::TimeLagWindow& window = state.TimeLagWindow;
  const double step = earlier ? StepOfWindow : -StepOfWindow;
  // On a grid of hundredths, so that steps there and back give the window back.
  const auto moved = [step](double v) { return std::round((v + step) * 100) / 100; };
  const double upper = moved(window.Upper), lower = moved(window.Lower);
  if (upper > 1 || lower < 0.01) {
    state.KeyMessages.push_back({earlier ? "Hvorslev's window is at its earliest (H/H0 up to 1)"
                                         : "Hvorslev's window is at its latest (H/H0 down to 0.01)",
                                 display::colour::LightGrey});
    return false;
  }
  window = {upper, lower};
  return true;
}

std::vector<model::Observation> TimeLagLinePoints(const ModelState& state) {
  std::vector<model::Observation> points;
  const ObservationWell* well = SelectedWell(state);
  if (!IsSlugSolution(state.SolutionType) || well == nullptr || !ObservedShown(state))
    return points;
  const std::optional<WellTimeLag> lag = TimeLagOf(state, *well);
  if (!lag || !(lag->Lag.FirstTime > 0) || !(lag->Lag.LastTime > lag->Lag.FirstTime)) return points;
  const double ratio = lag->Lag.LastTime / lag->Lag.FirstTime;
  for (int i = 0; i < TimeLagLineSamples; ++i) {
    const double t = lag->Lag.FirstTime * std::pow(ratio, i / (TimeLagLineSamples - 1.0));
    const double h = std::exp(lag->Lag.Intercept - t / lag->Lag.T0);
    if (std::isfinite(t) && std::isfinite(h)) points.push_back({t, h});
  }
  return points;
}

void PlotTimeLagLine(const ModelState& state, platform::FrameBuffer& screen) {
  const std::vector<model::Observation> points = TimeLagLinePoints(state);
  if (!points.empty())
    display::DrawPlotLine(screen, state.GraphType, state.PlotRange, points, TimeLagLineColour);
}

void AppendTimeLagLine(const ModelState& state, std::vector<display::BandLine>& lines) {
  if (!IsSlugSolution(state.SolutionType)) return;
  const ObservationWell* well = SelectedWell(state);
  if (well == nullptr || well->SlugH0 == 0) return;
  const std::string window = text::SignificantText(state.TimeLagWindow.Upper, 2) + "-" +
                             text::SignificantText(state.TimeLagWindow.Lower, 2);
  const std::optional<WellTimeLag> lag = TimeLagOf(state, *well);
  if (!lag) {
    lines.push_back({"Hvorslev: too few readings between H/H0 " + window + " ([ ] move it)"});
    return;
  }
  std::string line = "Hvorslev: T0 = " + text::SignificantText(lag->Lag.T0 * 1440, 3) +
                     " min, H/H0 " + window + ", " + std::to_string(lag->Lag.Points) + " points";
  if (std::isfinite(lag->K)) line += ", K = " + text::SignificantText(lag->K, 3) + " m/d";
  lines.push_back({line + " ([ ])"});
}

std::string WithTimeLagRows(const std::string& table, const ModelState& state) {
  if (!IsSlugSolution(state.SolutionType)) return table;
  const ObservationWell* well = SelectedWell(state);
  if (well == nullptr) return table;
  const std::optional<WellTimeLag> lag = TimeLagOf(state, *well);
  if (!lag) return table;
  const auto row = [](const std::string& name, double value, const char* unit) {
    return name + "," + (std::isfinite(value) ? text::ShortestText(value) : "") + ",," + unit +
           "\r\n";
  };
  std::string out = table + row("hvorslev_T0", lag->Lag.T0, "day") +
                    row("hvorslev_window_start", lag->Lag.FirstTime, "day") +
                    row("hvorslev_window_end", lag->Lag.LastTime, "day");
  if (std::isfinite(lag->K)) out += row("hvorslev_K", lag->K, "m/day");
  if (const std::optional<WellBouwerRice> br = BouwerRiceOf(state, *well)) {
    if (std::isfinite(br->LogRadius)) out += row("bouwer_rice_ln_Re_rw", br->LogRadius, "");
    if (std::isfinite(br->K)) out += row("bouwer_rice_K", br->K, "m/day");
  }
  return out;
}

std::optional<WellBouwerRice> BouwerRiceOf(const ModelState& state, const ObservationWell& well) {
  if (!state.ScreenBottomDepth || well.SlugH0 == 0) return std::nullopt;
  const std::optional<fit::TimeLag> lag = fit::BasicTimeLag(well.Points, state.TimeLagWindow);
  if (!lag) return std::nullopt;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  WellBouwerRice result{*lag, nan, nan, {}};
  if (!state.ScreenLength || !state.AquiferThickness) {
    result.Why = "needs screen length and aquifer thickness";
    return result;
  }
  const char* why = "";
  result.LogRadius = fit::BouwerRiceLogRadius(
      state.ParamSet[model::solution_params::SlugScreenRadius.Slot], *state.ScreenLength,
      *state.ScreenBottomDepth, *state.AquiferThickness, &why);
  result.Why = why;
  if (!std::isfinite(result.LogRadius)) return result;
  result.K = fit::BouwerRiceConductivity(
      lag->T0, state.ParamSet[model::solution_params::SlugCasingRadius.Slot], result.LogRadius,
      *state.ScreenLength);
  if (!std::isfinite(result.K) && result.Why.empty()) result.Why = "needs CasingRad > 0";
  return result;
}

void AppendBouwerRiceLine(const ModelState& state, std::vector<display::BandLine>& lines) {
  if (!IsSlugSolution(state.SolutionType)) return;
  const ObservationWell* well = SelectedWell(state);
  if (well == nullptr) return;
  const std::optional<WellBouwerRice> br = BouwerRiceOf(state, *well);
  if (!br) return;
  std::string line = "Bouwer-Rice: ";
  if (std::isfinite(br->K))
    line += "ln(Re/rw) = " + text::SignificantText(br->LogRadius, 3) +
            ", K = " + text::SignificantText(br->K, 3) + " m/d (same window)";
  else line += br->Why;
  lines.push_back({line.substr(0, 77)});
}

namespace {

// Hvorslev's and Bouwer and Rice's screen from the `well screen` where their own settings
// are not given: its length, and the depth of its bottom (both measured below the top of
// the aquifer, the water table of an unconfined one). Where both are given and differ, the
// methods' own settings are used, and a line says so.
void TakeScreenOfWell(ModelState& state, platform::Console& console, const Settings& settings) {
  if (!settings.WellScreen || !settings.WellScreen->Set()) return;
  const model::ScreenInterval& screen = *settings.WellScreen;
  const double length = screen.Bottom - screen.Top;
  const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-9 * std::fabs(b); };
  if (!state.ScreenLength && length > 0) state.ScreenLength = length;
  else if (state.ScreenLength && differs(*state.ScreenLength, length))
    Say(state, console,
        "screen length " + text::SignificantText(*state.ScreenLength, 4) +
            " m is not the well screen's " + text::SignificantText(length, 4) +
            " m: Hvorslev and Bouwer-Rice take the screen length");
  if (!state.ScreenBottomDepth) state.ScreenBottomDepth = screen.Bottom;
  else if (differs(*state.ScreenBottomDepth, screen.Bottom))
    Say(state, console,
        "screen bottom depth " + text::SignificantText(*state.ScreenBottomDepth, 4) +
            " m is not the well screen's bottom at " + text::SignificantText(screen.Bottom, 4) +
            " m: Bouwer-Rice takes the screen bottom depth");
}

}  // namespace

void TakeSlugRecords(ModelState& state, platform::Console& console, platform::FileSystem& files,
                     const Settings& settings) {
  state.AquiferThickness = settings.AquiferThickness;
  state.ScreenLength = settings.ScreenLength;
  state.ScreenBottomDepth = settings.ScreenBottomDepth;
  if (settings.TimeLagWindow)
    state.TimeLagWindow = {settings.TimeLagWindow->first, settings.TimeLagWindow->second};
  const bool slugRun = IsSlugSolution(state.SolutionType);
  if (slugRun) TakeScreenOfWell(state, console, settings);
  if (slugRun && !state.Schedule.empty()) {
    state.Schedule.clear();
    Say(state, console, "A slug test follows no pumping schedule: it is not used");
  }
  const double rc = state.ParamSet[model::solution_params::SlugCasingRadius.Slot];
  std::map<std::string, observations::SlugComments> read;  // each file once
  for (ObservationWell& well : state.Wells) {
    const std::string& file = well.File.empty() ? state.DisplayFileName : well.File;
    const observations::FileSettings fileSettings = settings.For(file);
    auto found = read.find(file);
    if (found == read.end()) {
      const platform::FileRead bytes = files.ReadFile(file);
      observations::SlugComments comments =
          bytes.Bytes ? observations::ReadSlugComments(*bytes.Bytes) : observations::SlugComments{};
      for (const std::string& message : comments.Messages)
        Say(state, console, observations::Printable(file) + ": " + message);
      found = read.emplace(file, std::move(comments)).first;
    }
    const observations::SlugComments& comments = found->second;
    const bool given =
        fileSettings.SlugH0 || fileSettings.SlugVolume || comments.H0 || comments.Volume;
    if (!slugRun && !given) continue;
    std::string why;
    const std::optional<SlugStart> start = SlugH0Of(fileSettings, comments, rc, well.Points, why);
    if (!why.empty()) Say(state, console, observations::Printable(file) + ": " + why);
    if (!start) {
      Say(state, console,
          "Slug " + observations::Printable(well.Name) + ": no reading other than 0, no H0");
      continue;
    }
    NormaliseSlugReadings(well.Points, start->H0);
    well.SlugH0 = start->H0;
    // A slug record is read in its own well: it needs no distance.
    well.DistanceGiven = true;
    Say(state, console, SlugH0Line(well.Name, *start));
    if (const auto lag = TimeLagOf(state, well)) Say(state, console, TimeLagLine(well.Name, *lag));
    if (const auto br = BouwerRiceOf(state, well); br && std::isfinite(br->K)) {
      const std::string line = "Bouwer-Rice " + observations::Printable(well.Name) +
                               ": ln(Re/rw) = " + text::SignificantText(br->LogRadius, 3) +
                               ", K = " + text::SignificantText(br->K, 3) + " m/d";
      Say(state, console, line.substr(0, 77));
    }
    if (const auto lowest = SlugOscillation(well.Points)) {
      // Only the oscillating row models it.
      const bool modelled = state.SolutionType == model::OscillatingSlugTest;
      const std::string verdict = modelled ? "under-damped" : "under-damped, not for key 8";
      std::string line = "Slug " + observations::Printable(well.Name) + " oscillates (H/H0 " +
                         text::SignificantText(*lowest, 2) + "): " + verdict;
      if (line.size() > 77) line = "A slug record oscillates: " + verdict;
      Say(state, console, line);
    }
  }
}

std::optional<double> SlugOscillation(const std::vector<model::Observation>& points) {
  bool above = false;
  std::optional<double> lowest;
  for (const model::Observation& p : points) {
    if (!std::isfinite(p.Time) || !std::isfinite(p.Drawdown)) continue;
    if (p.Drawdown > OscillationDepth) above = true;
    else if (above && p.Drawdown < -OscillationDepth && (!lowest || p.Drawdown < *lowest))
      lowest = p.Drawdown;
  }
  return lowest;
}

std::vector<std::string> OscillatingSlugRefusal(const ModelState& state) {
  // The high-K row models the oscillation; the other slug rows are over-damped.
  if (!IsSlugSolution(state.SolutionType) || state.SolutionType == model::OscillatingSlugTest)
    return {};
  for (const ObservationWell& well : state.Wells) {
    if (well.SlugH0 == 0) continue;
    if (const auto lowest = SlugOscillation(well.Points)) {
      std::string line = "Fit refused: " + observations::Printable(well.Name) +
                         " oscillates (H/H0 " + text::SignificantText(*lowest, 2) +
                         "), the slug models are over-damped";
      if (line.size() > static_cast<std::size_t>(display::BandColumns))
        line = "Fit refused: a record oscillates, the slug models are over-damped";
      return {line};
    }
  }
  return {};
}

std::string WithConductivityRow(const std::string& table, std::optional<double> thickness) {
  if (!thickness || !(*thickness > 0) || !std::isfinite(*thickness)) return table;
  const std::string label = "\r\n" + std::string(model::param::Trans.Label) + ",";
  const std::size_t start = table.find(label);
  if (start == std::string::npos) return table;
  const std::size_t end = table.find("\r\n", start + 2);
  if (end == std::string::npos) return table;
  // Trans,value,standard_error,unit
  const std::string row = table.substr(start + label.size(), end - start - label.size());
  const std::size_t comma1 = row.find(',');
  const std::size_t comma2 = comma1 == std::string::npos ? comma1 : row.find(',', comma1 + 1);
  if (comma2 == std::string::npos) return table;
  const auto over = [&](const std::string& field) -> std::string {
    if (field.empty() || field == "held") return field;
    char* stop = nullptr;
    const double v = std::strtod(field.c_str(), &stop);
    if (stop == field.c_str() || *stop != '\0') return {};
    const double k = v / *thickness;
    return std::isfinite(k) ? text::ShortestText(k) : std::string();
  };
  const std::string k = "K," + over(row.substr(0, comma1)) + "," +
                        over(row.substr(comma1 + 1, comma2 - comma1 - 1)) + ",m/day";
  return table.substr(0, end + 2) + k + "\r\n" + table.substr(end + 2);
}

}  // namespace kelmo::control
