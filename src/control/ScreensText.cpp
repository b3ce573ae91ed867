#include "control/ScreensText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "solutions/SolutionTable.h"
#include "text/NumberText.h"

namespace kelmo::control {

namespace {

std::string IntervalText(const model::ScreenInterval& screen) {
  if (!screen.Set()) return "whole b";
  if (screen.Top == screen.Bottom) return "at " + text::ShortestText(screen.Top) + " m";
  return text::ShortestText(screen.Top) + " to " + text::ShortestText(screen.Bottom) + " m";
}

// The unconfined and partial-penetration rows take b and Kz/Kr from their parameter lines,
// which the arrow keys change; an `aquifer thickness` or `anisotropy` setting that differs
// from them is not used, and one grey line says so.
void AppendSettingNotUsed(const ModelState& state, std::vector<display::BandLine>& lines) {
  namespace own = model::solution_params;
  const auto differs = [](double setting, double line) {
    return !(std::fabs(setting - line) <= 1e-9 * std::fabs(setting));
  };
  std::string line;
  const double b = state.ParamSet[own::Thickness.Slot];
  const double kzkr = state.ParamSet[own::Anisotropy.Slot];
  if (state.AquiferThickness && differs(*state.AquiferThickness, b))
    line = "aquifer thickness " + text::SignificantText(*state.AquiferThickness, 4) +
           " m (b = " + text::SignificantText(b, 4) + " m)";
  if (state.Anisotropy && differs(*state.Anisotropy, kzkr))
    line += (line.empty() ? "" : "; ") + std::string("anisotropy ") +
            text::SignificantText(*state.Anisotropy, 4) +
            " (Kz/Kr = " + text::SignificantText(kzkr, 4) + ")";
  if (line.empty()) return;
  line = "Not used: " + line;
  if (line.size() > 77) line.resize(77);
  lines.push_back({line});
}

}  // namespace

std::optional<std::string> ScreensText(const ModelState& state) {
  // The slug test of a partially penetrating well: its own screen in an aquifer of the
  // thickness the settings give.
  if (state.SolutionType == model::KgsSlugTest) {
    if (!state.WellScreen.Set()) return std::nullopt;
    const double b = CurveGeometry(state).Thickness;
    return "tested well " + IntervalText(state.WellScreen) + "; b " +
           (std::isfinite(b) ? text::ShortestText(b) + " m" : std::string("not given"));
  }
  if (!solutions::ReadsScreens(state.SolutionType)) return std::nullopt;
  bool any = state.WellScreen.Set();
  std::string text = "well " + IntervalText(state.WellScreen) + "; ";
  if (state.Wells.size() < 2) {
    const model::ScreenInterval piezometer = CurveGeometry(state).Piezometer;
    any = any || piezometer.Set();
    text += "piezometer " + IntervalText(piezometer);
  } else {
    for (std::size_t i = 0; i < state.Wells.size(); ++i) {
      const model::ScreenInterval piezometer = WellGeometryOf(state, i).Piezometer;
      any = any || piezometer.Set();
      // A name that would spoil the CSV field is replaced by the well's place.
      std::string name = state.Wells[i].Name;
      if (name.empty() || name.find_first_of(",;\"\r\n") != std::string::npos)
        name = "well" + std::to_string(i + 1);
      text += (i > 0 ? ", " : "") + name + " " + IntervalText(piezometer);
    }
  }
  if (!any) return std::nullopt;
  return text;
}

std::string ScreensFitRow(const ModelState& state) {
  const std::optional<std::string> text = ScreensText(state);
  return text ? "screens," + *text + ",,m\r\n" : std::string();
}

std::string ScreensReportLine(const ModelState& state) {
  const std::optional<std::string> text = ScreensText(state);
  return text ? "Screens: " + *text + "\r\n" : std::string();
}

void AppendScreenLine(const ModelState& state, std::vector<display::BandLine>& lines) {
  // Yellow, which the graph screen above the band does not use.
  constexpr std::uint8_t RefusalColour = 14;
  if (state.SolutionType == model::KgsSlugTest) {
    if (!state.WellScreen.Set()) return;
    const double b = CurveGeometry(state).Thickness;
    if (!std::isfinite(b))
      lines.push_back(
          {"Well screen without an aquifer thickness: fully penetrating", RefusalColour});
    else if (state.WellScreen.Bottom > b)
      lines.push_back(
          {"Well screen below the base b = " + text::SignificantText(b, 4) + " m: no head",
           RefusalColour});
    return;
  }
  if (!solutions::ReadsScreens(state.SolutionType)) return;
  const double b = state.ParamSet[model::solution_params::Thickness.Slot];
  AppendSettingNotUsed(state, lines);
  if (!std::isfinite(b)) return;
  const auto below = [b](const model::ScreenInterval& screen) {
    return screen.Set() && screen.Bottom > b;
  };
  std::string what;
  if (below(state.WellScreen)) what = "Well screen";
  for (std::size_t i = 0; what.empty() && i < std::max<std::size_t>(state.Wells.size(), 1); ++i)
    if (below(WellGeometryOf(state, i).Piezometer))
      what = state.Wells.size() < 2 ? std::string("Piezometer")
                                    : "Piezometer of " + state.Wells[i].Name;
  if (what.empty()) return;
  std::string line =
      what + " below the base b = " + text::SignificantText(b, 4) + " m: no drawdown";
  if (line.size() > 77) line.resize(77);
  lines.push_back({line, RefusalColour});
}

}  // namespace kelmo::control
