#include "control/Figures.h"

#include "control/DerivativeView.h"
#include "control/FitKeys.h"
#include "control/WellTables.h"
#include "control/Wells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "datafiles/FitTable.h"
#include "display/FrameDescription.h"
#include "platform/PngWriter.h"
#include "solutions/Drawdown.h"
#include "solutions/SolutionTable.h"
#include "text/NumberText.h"

namespace kelmo::control {

namespace {

namespace slot = model::slot;

// A failure in the band: yellow, which the graph screen itself never uses.
constexpr std::uint8_t FailureColour = 14;

// %g with the exponent's padding taken off: 1.2e-5 rather than 1.2e-05. A NaN keeps the
// sign the C library prints for it.
std::string Number(double v, int digits) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  const std::string s = text::SignificantText(v, digits);
  const auto e = s.find('e');
  if (e == std::string::npos || e + 2 >= s.size()) return s;
  const char sign = s[e + 1];
  std::string exponent = s.substr(e + 2);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return s.substr(0, e) + "e" + (sign == '-' ? "-" : "") + exponent;
}

// The abscissae of the model line: evenly spaced on the axis's own scale from one end of
// the range to the other, so that the line is equally dense across the box.
std::vector<double> Abscissae(model::GraphType graphType, const display::PlotRange& range) {
  const double lo = range.XMin, hi = range.XMax;
  std::vector<double> xs;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return xs;
  const bool logarithmic = graphType == model::Semilog || graphType == model::LogLog;
  if (logarithmic && !(lo > 0 && hi > 0)) return xs;
  if (graphType == model::Root && !(hi >= 0)) return xs;
  xs.reserve(FigureCurveSamples);
  for (int i = 0; i < FigureCurveSamples; ++i) {
    const double f = static_cast<double>(i) / (FigureCurveSamples - 1);
    double x = 0;
    if (logarithmic) {
      x = std::exp(std::log(lo) + f * (std::log(hi) - std::log(lo)));
    } else if (graphType == model::Root) {
      // The root axis's minimum is already a root, as the screen's transform takes it.
      const double u = lo + f * (std::sqrt(hi) - lo);
      x = u * u;
    } else {
      x = lo + f * (hi - lo);
    }
    // The ends exactly, whatever the rounding of the steps.
    if (i == 0 && graphType != model::Root) x = lo;
    if (i == FigureCurveSamples - 1) x = hi;
    xs.push_back(x);
  }
  return xs;
}

// Several wells on a time graph: each well gets its own observed series and model line.
bool WellsInFigure(const ModelState& state) { return SeveralWells(state) && !state.DistanceMode; }

// The print colour (display::SeriesColour's index) nearest each screen colour a well can
// have, one apart from another: red, the model line's ink, prints orange.
int PrintColourIndex(std::uint8_t screenColour) {
  switch (screenColour) {
    case 9: return 0;   // light blue: blue
    case 2: return 1;   // green
    case 4: return 2;   // red: orange
    case 1: return 3;   // blue: purple
    case 11: return 4;  // light cyan: teal
    case 6: return 5;   // brown
    case 5: return 6;   // magenta
    case 8: return 7;   // dark grey: grey
    default: return 0;
  }
}

// "P1, r = 30 m"; a well without a name is called by its number.
std::string WellLegendName(const ModelState& state, std::size_t i) {
  const std::string& name = state.Wells[i].Name;
  return (name.empty() ? "Well " + std::to_string(i + 1) : name) +
         ", r = " + Number(WellDistance(state, i), 4) + " m";
}

std::vector<std::string> LegendLines(const ModelState& state) {
  const bool current = FitIsCurrent(state);
  std::vector<std::string> lines;
  // With a line a well, the solution heads the parameters and each well names its r.
  const bool wells = WellsInFigure(state);
  const solutions::SolutionEntry* entry = solutions::FindSolution(state.SolutionType);
  if (entry == nullptr) return lines;
  if (wells) lines.push_back(std::string(entry->Info->ReportName));
  const int abscissa = state.DistanceMode ? slot::PiezDist : slot::Time;
  // The solution's parameters in the order of its table entry, with their units there.
  for (const model::ParamInfo& param : entry->Info->Params) {
    const int s = param.Slot;
    if (s == abscissa || (wells && s == slot::PiezDist)) continue;
    std::string line = std::string(param.Label) + " = " + Number(state.ParamSet[s], 4);
    if (current && state.LastFit->Free[s] && state.LastFit->StdError[s] &&
        std::isfinite(*state.LastFit->StdError[s]))
      line += " \u00b1 " + Number(*state.LastFit->StdError[s], 2);
    // A dimensionless value (Storage): no unit after it.
    lines.push_back(param.Unit == "-" ? line : line + " " + std::string(param.Unit));
  }
  if (current && std::isfinite(state.LastFit->Rmse))
    lines.push_back("RMSE = " + Number(state.LastFit->Rmse, 3) +
                    " m, n = " + std::to_string(state.LastFit->Points));
  return lines;
}

bool WriteRendered(platform::FileSystem& files, const std::string& name,
                   platform::FigureFormat format, const display::Figure& figure) {
  const std::optional<std::string> bytes = platform::RenderFigure(figure, format);
  return bytes && files.ReplaceFile(name, *bytes);
}

// Observed points as the figure draws them: time as the abscissa.
display::PointSeries ObservedSeries(std::string name, int colour,
                                    const std::vector<model::Observation>& points) {
  display::PointSeries series{std::move(name), colour, {}};
  series.Points.reserve(points.size());
  for (const model::Observation& p : points) series.Points.push_back({p.Time, p.Drawdown});
  return series;
}

void AddWellSeries(const ModelState& state, display::FigureContent& content) {
  const std::vector<double> xs = Abscissae(state.GraphType, state.PlotRange);
  for (std::size_t i = 0; i < state.Wells.size(); ++i) {
    const std::string name = WellLegendName(state, i);
    const int colour = PrintColourIndex(WellPointColour(state, i));
    const double r = WellDistance(state, i);
    display::LineSeries line{name, colour, {}};
    for (const double t : xs)
      line.Points.push_back({t, solutions::ComputeDrawdown(state.SolutionType, state.ParamSet, r, t,
                                                           {}, state.Functions)});
    content.WellLines.push_back(std::move(line));
    if (!state.ShowObserved) continue;
    content.Observed.push_back(ObservedSeries(name, colour, WellPoints(state, i)));
  }
}

}  // namespace

display::FigureContent FigureContentOf(const ModelState& state) {
  display::FigureContent content;
  if (WellsInFigure(state)) {
    AddWellSeries(state, content);
    AddDerivativeToFigure(state, content);
    content.Legend = LegendLines(state);
    return content;
  }
  if (const solutions::SolutionEntry* entry = solutions::FindSolution(state.SolutionType))
    content.Model.Name = std::string(entry->Info->ReportName);
  for (const double x : Abscissae(state.GraphType, state.PlotRange)) {
    const double s =
        state.DistanceMode
            ? solutions::ComputeDrawdown(state.SolutionType, state.ParamSet, x,
                                         state.ParamSet[slot::Time], {}, state.Functions)
            : solutions::ComputeDrawdown(state.SolutionType, state.ParamSet,
                                         state.ParamSet[slot::PiezDist], x, {}, state.Functions);
    content.Model.Points.push_back({x, s});
  }
  if (state.ShowObserved && !state.DistanceMode) {
    content.Observed.push_back(ObservedSeries("Observed", 0, SelectedPoints(state)));
  }
  AddDerivativeToFigure(state, content);
  content.Legend = LegendLines(state);
  return content;
}

display::Figure FigureOf(const ModelState& state) {
  return display::BuildFigure(
      display::DescribeFrame(state.GraphType, state.DistanceMode, state.PlotRange),
      FigureContentOf(state));
}

bool WriteFigureFile(platform::FileSystem& files, const std::string& name,
                     platform::FigureFormat format, const ModelState& state) {
  return WriteRendered(files, name, format, FigureOf(state));
}

void WriteFigures(ModelState& state, const platform::FrameBuffer& screen,
                  platform::FileSystem& files) {
  std::vector<std::string> written;
  const auto outcome = [&](bool ok, const char* name) {
    if (ok) written.push_back(name);
    else
      state.KeyMessages.push_back({std::string("Unable to write to file ") + name, FailureColour});
  };
  outcome(platform::WritePng(files, ScreenFigureName, screen), ScreenFigureName);
  const display::Figure figure = FigureOf(state);
  outcome(WriteRendered(files, SvgFigureName, platform::FigureFormat::Svg, figure), SvgFigureName);
  outcome(WriteRendered(files, PdfFigureName, platform::FigureFormat::Pdf, figure), PdfFigureName);
  if (written.empty()) return;
  std::string line = "Figures written:";
  for (std::size_t i = 0; i < written.size(); ++i) line += (i == 0 ? " " : ", ") + written[i];
  state.KeyMessages.push_back({line, display::colour::LightGrey});
}

}  // namespace kelmo::control
