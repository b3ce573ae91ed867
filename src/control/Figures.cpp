#include "control/Figures.h"

#include "control/DerivativeView.h"
#include "control/FitKeys.h"
#include "control/RecoveryView.h"
#include "control/SlugRecords.h"
#include "control/WellTables.h"
#include "control/Wells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "display/FigureAxes.h"
#include "platform/PngWriter.h"
#include "solutions/Drawdown.h"
#include "solutions/SolutionTable.h"
#include "solutions/Superposition.h"

namespace kelmo::control {

namespace {

namespace slot = model::slot;
using display::AxisScale;
using display::CompactNumber;
using display::FigureAxis;

// A failure in the band: yellow, which the graph screen itself never uses.
constexpr std::uint8_t FailureColour = 14;

// The model's drawdown at r and t (days) wherever the figure shows it: the line, each
// well's line and the residuals; under the run's pumping schedule when it has one. geometry:
// the screens of the well the line or the point is of.
double ModelDrawdown(const ModelState& state, double r, double t,
                     const model::WellGeometry& geometry) {
  return solutions::ScheduledDrawdown(state.SolutionType, state.ParamSet, r, t, state.Schedule, {},
                                      state.Functions, false, geometry);
}

// Days per unit of the figure's time axis.
double TimeUnit(const ModelState& state) {
  const double u = state.Figure.DaysPerTimeUnit;
  return u > 0 && std::isfinite(u) ? u : 1.0;
}

// Days per unit of the figure's abscissa in time mode: the time unit, or 1 on the Theis
// recovery axis t/t', which has none.
double AbscissaUnit(const ModelState& state) {
  return AxisShown(state) == RecoveryAxis::TheisRatio ? 1.0 : TimeUnit(state);
}

// The model's ordinate at r and time t on the axis shown: the drawdown, or on the Agarwal
// axis the recovery from the stop, the model's own drawdown at the stop at r.
double ModelOrdinate(const ModelState& state, double r, double t,
                     const model::WellGeometry& geometry) {
  const double s = ModelDrawdown(state, r, t, geometry);
  if (AxisShown(state) != RecoveryAxis::Agarwal) return s;
  const std::optional<RecoveryTimes> times = RecoveryOf(state.Schedule);
  return times ? OrdinateOf(state, s, ModelDrawdown(state, r, times->Stop, geometry)) : s;
}

// Several wells on a time graph: each well gets its own observed series and model line.
bool WellsInFigure(const ModelState& state) { return SeveralWells(state) && !state.DistanceMode; }

AxisScale XScale(model::GraphType g) {
  switch (g) {
    case model::Semilog:
    case model::LogLog: return AxisScale::Log;
    case model::Root: return AxisScale::Root;
    default: return AxisScale::Linear;
  }
}
AxisScale YScale(model::GraphType g) {
  return g == model::LogLog ? AxisScale::Log : AxisScale::Linear;
}

// The settings' limits on scale, when they are usable there.
std::optional<FigureAxis> Given(const std::optional<AxisLimits>& limits, AxisScale scale) {
  if (!limits) return std::nullopt;
  const FigureAxis axis{scale, limits->Min, limits->Max};
  return axis.Proper() ? std::optional<FigureAxis>(axis) : std::nullopt;
}

// The frame of values on scale: the decades around them, or 0 to a round value above.
std::optional<FigureAxis> Around(const std::vector<double>& values, AxisScale scale) {
  double lo = INFINITY, hi = -INFINITY;
  for (const double v : values) {
    if (!std::isfinite(v) || (scale == AxisScale::Log && !(v > 0))) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!(hi >= lo)) return std::nullopt;
  if (scale == AxisScale::Log) return display::DecadeAxis(lo, hi);
  const std::optional<double> top = display::NiceCeiling(hi);
  if (!top) return std::nullopt;
  return FigureAxis{scale, 0.0, *top};
}

// The wells whose points the figure shows against time: all of them with several, else
// the selected one.
std::vector<std::size_t> ShownWells(const ModelState& state) {
  std::vector<std::size_t> wells;
  if (!state.ShowObserved || state.Wells.empty()) return wells;
  if (WellsInFigure(state) || state.DistanceMode)
    for (std::size_t i = 0; i < state.Wells.size(); ++i) wells.push_back(i);
  else wells.push_back(SelectedIndex(state));
  return wells;
}

// Against distance: each well's observation nearest Time (in log t), at its r.
struct NearPoint {
  std::size_t Well;
  double Distance, Time, Drawdown;
};
std::vector<NearPoint> NearestPoints(const ModelState& state) {
  std::vector<NearPoint> near;
  const double t = state.ParamSet[slot::Time];
  if (!(t > 0)) return near;
  for (const std::size_t i : ShownWells(state)) {
    const model::Observation* best = nullptr;
    double bestGap = INFINITY;
    for (const model::Observation& p : WellPoints(state, i)) {
      if (!(p.Time > 0) || !std::isfinite(p.Drawdown)) continue;
      const double gap = std::fabs(std::log(p.Time / t));
      if (gap < bestGap) {
        bestGap = gap;
        best = &p;
      }
    }
    if (best != nullptr) near.push_back({i, WellDistance(state, i), best->Time, best->Drawdown});
  }
  return near;
}

// Samples evenly spaced on the axis's own scale from one end to the other.
std::vector<double> Abscissae(const FigureAxis& axis) {
  std::vector<double> xs;
  if (!axis.Proper()) return xs;
  xs.reserve(FigureCurveSamples);
  for (int i = 0; i < FigureCurveSamples; ++i) {
    const double f = static_cast<double>(i) / (FigureCurveSamples - 1);
    double x = axis.Min + f * (axis.Max - axis.Min);
    if (axis.Scale == AxisScale::Log)
      x = std::exp(std::log(axis.Min) + f * (std::log(axis.Max) - std::log(axis.Min)));
    else if (axis.Scale == AxisScale::Root)
      x = std::pow(std::sqrt(axis.Min) + f * (std::sqrt(axis.Max) - std::sqrt(axis.Min)), 2);
    // The ends exactly, whatever the rounding of the steps.
    if (i == 0) x = axis.Min;
    if (i == FigureCurveSamples - 1) x = axis.Max;
    xs.push_back(x);
  }
  return xs;
}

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

std::string WellName(const ModelState& state, std::size_t i) {
  const std::string& name = state.Wells[i].Name;
  return name.empty() ? "Well " + std::to_string(i + 1) : name;
}

std::string TimeUnitText(const ModelState& state) {
  return state.Figure.TimeUnitText.empty() ? "d" : state.Figure.TimeUnitText;
}

// "P1, r = 30 m"
std::string WellLegendName(const ModelState& state, std::size_t i) {
  return WellName(state, i) + ", r = " + CompactNumber(WellDistance(state, i), 3) + " m";
}

std::string WithUnit(std::string text, const std::string& unit) {
  return unit.empty() ? text : text + " " + unit;
}

std::vector<std::string> LegendLines(const ModelState& state,
                                     const std::vector<NearPoint>& nearest) {
  const bool current = FitIsCurrent(state);
  std::vector<std::string> lines;
  const bool wells = WellsInFigure(state);
  const solutions::SolutionEntry* entry = solutions::FindSolution(state.SolutionType);
  if (entry == nullptr) return lines;
  const int abscissa = state.DistanceMode ? slot::PiezDist : slot::Time;
  // H/H0 of a slug test depends on neither the rate nor the distance its rows still list.
  const bool slug = IsSlugSolution(state.SolutionType);
  // The solution's parameters in the order of its table entry; with a line a well, each
  // well names its own r.
  for (const model::ParamInfo& param : entry->Info->Params) {
    const int s = param.Slot;
    if (s == abscissa || (wells && s == slot::PiezDist)) continue;
    if (slug && (s == slot::DischRate || s == slot::PiezDist)) continue;
    double value = state.ParamSet[s];
    std::string unit = LegendUnit(param.Unit);
    if (s == slot::Time) {
      value /= TimeUnit(state);
      unit = TimeUnitText(state);
    }
    std::string line = LegendSymbol(param) + " = " + CompactNumber(value, 3);
    if (current && state.LastFit->Free[s] && state.LastFit->StdError[s] &&
        std::isfinite(*state.LastFit->StdError[s]))
      line += " \u00b1 " + CompactNumber(*state.LastFit->StdError[s], 2);
    lines.push_back(WithUnit(line, unit));
  }
  if (state.DistanceMode) {
    // The misfit of the points shown, at their own times: not that of the fit in time.
    double sum = 0;
    int n = 0;
    for (const NearPoint& p : nearest) {
      const double e =
          p.Drawdown - ModelDrawdown(state, p.Distance, p.Time, WellGeometryOf(state, p.Well));
      if (!std::isfinite(e)) continue;
      sum += e * e;
      ++n;
    }
    if (n > 0)
      lines.push_back("RMSE = " + CompactNumber(std::sqrt(sum / n), 3) +
                      " m, n = " + std::to_string(n) + " shown");
  } else if (current && std::isfinite(state.LastFit->Rmse)) {
    lines.push_back("RMSE = " + CompactNumber(state.LastFit->Rmse, 3) + (slug ? "" : " m") +
                    ", n = " + std::to_string(state.LastFit->Points));
  }
  return lines;
}

bool WriteRendered(platform::FileSystem& files, const std::string& name,
                   platform::FigureFormat format, const display::Figure& figure) {
  const std::optional<std::string> bytes = platform::RenderFigure(figure, format);
  return bytes && files.ReplaceFile(name, *bytes);
}

// Observed points as the figure draws them: time in the figure's unit.
display::PointSeries ObservedSeries(std::string name, int colour,
                                    const std::vector<model::Observation>& points, double unit) {
  display::PointSeries series{std::move(name), colour, {}};
  series.Points.reserve(points.size());
  for (const model::Observation& p : points) series.Points.push_back({p.Time / unit, p.Drawdown});
  return series;
}

// The model at r along the abscissa axis (time in the figure's unit), for a well open as
// geometry says.
display::LineSeries ModelLine(const ModelState& state, std::string name, int colour, double r,
                              const model::WellGeometry& geometry, const FigureAxis& x) {
  display::LineSeries line{std::move(name), colour, {}};
  const double unit = AbscissaUnit(state);
  for (const double a : Abscissae(x)) {
    const double t = TimeAtAbscissa(state, a * unit);
    if (std::isfinite(t)) line.Points.push_back({a, ModelOrdinate(state, r, t, geometry)});
  }
  return line;
}

// The derivative series of DerivativeView over the figure's time axis, each named with
// its well.
void AddDerivative(const ModelState& state, const FigureAxis& x, display::FigureContent& content) {
  if (!DerivativeShown(state)) return;
  const double unit = AbscissaUnit(state);
  ModelState over = state;
  over.PlotRange.XMin = x.Min * unit;
  over.PlotRange.XMax = x.Max * unit;
  display::FigureContent derivative;
  AddDerivativeToFigure(over, derivative);
  const std::string well =
      state.Wells.empty() ? std::string() : ", " + WellName(state, SelectedIndex(state));
  for (auto& s : derivative.DerivativeMarkers) {
    for (auto& p : s.Points) p.Abscissa /= unit;
    s.Name += well;
    content.DerivativeMarkers.push_back(std::move(s));
  }
  for (auto& s : derivative.DerivativeLines) {
    for (auto& p : s.Points) p.Abscissa /= unit;
    s.Name += well;
    content.DerivativeLines.push_back(std::move(s));
  }
}

// The observation file and the names of its wells ("pump.txt: P1, P2"); the solution
// without observed data.
std::string DefaultTitle(const ModelState& state) {
  if (state.Wells.empty())
    return std::string(solutions::SolutionDescription(state.SolutionType).ReportName);
  const std::string& file = state.DisplayFileName;
  std::string names;
  for (std::size_t i = 0; i < state.Wells.size(); ++i) {
    // A well named after its file (a display file's) adds nothing to the file's name.
    const std::string& name = state.Wells[i].Name;
    if (!name.empty() && name != file) names += (names.empty() ? "" : ", ") + name;
  }
  if (file.empty()) return names.empty() ? "Observed" : names;
  return names.empty() ? file : file + ": " + names;
}

// Drawdowns of the content that lie over the abscissa window.
void Collect(const display::FigureAxis& x, const std::vector<display::DataPoint>& points,
             std::vector<double>& out) {
  for (const auto& p : points) {
    const double f = x.Fraction(p.Abscissa);
    if (f >= -1e-9 && f <= 1 + 1e-9) out.push_back(p.Drawdown);
  }
}

// Places the residuals of the shown wells' points over the abscissa axis, in their
// wells' colours.
void AddResiduals(const ModelState& state, display::FigureContent& content) {
  if (state.DistanceMode || !FitIsCurrent(state)) return;
  const double unit = AbscissaUnit(state);
  const std::optional<RecoveryTimes> times = RecoveryOf(state.Schedule);
  for (const std::size_t i : ShownWells(state)) {
    const int colour = WellsInFigure(state) ? PrintColourIndex(WellPointColour(state, i)) : 0;
    display::PointSeries series{WellName(state, i), colour, {}};
    const double r = WellDistance(state, i);
    const model::WellGeometry geometry = WellGeometryOf(state, i);
    for (const model::Observation& p : WellPoints(state, i)) {
      // On a recovery view each residual stands at its point's abscissa there.
      std::optional<double> x = p.Time;
      if (RecoveryShown(state) && times) x = AxisOfTime(AxisShown(state), *times, p.Time);
      if (!x) continue;
      const double f = content.X.Fraction(*x / unit);
      if (f >= -1e-9 && f <= 1 + 1e-9)
        series.Points.push_back(
            {*x / unit, p.Drawdown - ModelDrawdown(state, r, p.Time, geometry)});
    }
    content.Residuals.push_back(std::move(series));
  }
}

}  // namespace

std::string LegendSymbol(const model::ParamInfo& param) {
  struct Symbol {
    std::string_view Label, Symbol;
  };
  // The letters of the hydraulics texts: B the leakage factor, a the distance to the
  // boundary, w the strip's width, T2 the transmissivity beyond the boundary.
  constexpr Symbol Symbols[] = {{"Trans", "T"},     {"Storage", "S"}, {"DischRate", "Q"},
                                {"PiezDist", "r"},  {"Time", "t"},    {"LeakCoef", "B"},
                                {"BoundDist", "a"}, {"Width", "w"},   {"TransB", "T\u2082"}};
  for (const Symbol& s : Symbols)
    if (s.Label == param.Label) return std::string(s.Symbol);
  // Double porosity: Sm the blocks' storage, lambda Warren and Root's interporosity flow
  // coefficient, sF Moench's fracture skin.
  constexpr Symbol DoublePorositySymbols[] = {
      {"BlockStor", "Sm"}, {"Lambda", "\u03bb"}, {"FracSkin", "sF"}};
  for (const Symbol& s : DoublePorositySymbols)
    if (s.Label == param.Label) return std::string(s.Symbol);
  // A parameter of a later solution: its report symbol when that is a symbol.
  if (!param.ReportSymbol.empty() && param.ReportSymbol.size() <= 3)
    return std::string(param.ReportSymbol);
  return std::string(param.Label);
}

std::string LegendUnit(std::string_view unit) {
  if (unit == "-" || unit.empty()) return "";
  std::string out(unit);
  const auto replace = [&out](std::string_view from, std::string_view to) {
    for (auto at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
      out.replace(at, from.size(), to);
  };
  replace("days", "d");
  replace("day", "d");
  replace("m2", "m\u00b2");
  replace("m3", "m\u00b3");
  return out;
}

FigureAxis FigureAbscissa(const ModelState& state) {
  const AxisScale scale = XScale(state.GraphType);
  const double unit = state.DistanceMode ? 1.0 : AbscissaUnit(state);
  if (auto given = Given(state.DistanceMode ? state.Figure.Distance : state.Figure.Time, scale))
    return *given;
  std::vector<double> xs;
  if (state.DistanceMode) {
    for (const NearPoint& p : NearestPoints(state)) xs.push_back(p.Distance);
  } else {
    for (const std::size_t i : ShownWells(state))
      for (const model::Observation& p : PointsOnAxis(state, WellPoints(state, i)))
        xs.push_back(p.Time / unit);
  }
  if (auto around = Around(xs, scale)) return *around;
  // The screen's plot range; a linear or root axis starts at 0 there.
  const display::PlotRange& r = state.PlotRange;
  if (scale == AxisScale::Log) return FigureAxis{scale, r.XMin / unit, r.XMax / unit};
  return FigureAxis{scale, 0.0, r.XMax / unit};
}

namespace {

FigureAxis Ordinate(const ModelState& state, const display::FigureContent& content) {
  const AxisScale scale = YScale(state.GraphType);
  if (auto given = Given(state.Figure.Drawdown, scale)) return *given;
  const FigureAxis& x = content.X;
  std::vector<double> observed, all;
  for (const auto& s : content.Observed) Collect(x, s.Points, observed);
  if (!observed.empty()) {
    all = observed;
    std::vector<double> model;
    Collect(x, content.Model.Points, model);
    for (const auto& s : content.WellLines) Collect(x, s.Points, model);
    for (const auto& s : content.DerivativeMarkers) Collect(x, s.Points, model);
    for (const auto& s : content.DerivativeLines) Collect(x, s.Points, model);
    // On a log axis the early curve would take the axis down by many decades: it counts
    // down to a decade under the lowest observation.
    double lowest = INFINITY;
    for (const double v : observed)
      if (v > 0) lowest = std::min(lowest, v);
    for (const double v : model)
      if (scale != AxisScale::Log || v >= lowest / 10) all.push_back(v);
    if (auto around = Around(all, scale)) {
      // A slug test's head below static: the linear ordinate reaches as far above 0 (at most
      // as far as it reaches below).
      double low = 0;
      for (const double v : all)
        if (std::isfinite(v) && v < low) low = v;
      if (scale != AxisScale::Log && IsSlugSolution(state.SolutionType) && low < 0)
        if (const auto reach = display::NiceCeiling(std::min(-low, around->Max)))
          around->Min = -*reach;
      return *around;
    }
  }
  const display::PlotRange& r = state.PlotRange;
  if (scale == AxisScale::Log) return FigureAxis{scale, r.YMin, r.YMax};
  // A linear ordinate starts at 0 unless it reaches above it (a slug test below static).
  return FigureAxis{scale, r.YMin < 0 ? r.YMin : 0.0, r.YMax};
}

}  // namespace

display::FigureContent FigureContentOf(const ModelState& state) {
  display::FigureContent content;
  const FigureAxis x = FigureAbscissa(state);
  const double unit = AbscissaUnit(state);
  content.X = x;
  content.Width = state.Figure.WidthCm * display::page::PointsPerCm;
  content.Height = state.Figure.HeightCm * display::page::PointsPerCm;
  content.Title = state.Figure.Title ? *state.Figure.Title : DefaultTitle(state);
  content.XTitle = state.DistanceMode ? "Distance (m)" : "Time (" + TimeUnitText(state) + ")";
  if (IsSlugSolution(state.SolutionType)) {
    content.YTitle = "H/H0";
    content.ResidualTitle = "Residual (H/H0)";
  } else {
    content.YTitle = "Drawdown (m)";
  }
  switch (AxisShown(state)) {
    case RecoveryAxis::Elapsed: break;
    case RecoveryAxis::SinceStop:
      content.XTitle = "Time since the stop t' (" + TimeUnitText(state) + ")";
      content.YTitle = "Residual drawdown (m)";
      break;
    case RecoveryAxis::TheisRatio:
      content.XTitle = "t/t'";
      content.YTitle = "Residual drawdown (m)";
      break;
    case RecoveryAxis::Agarwal:
      content.XTitle = "Equivalent time te (" + TimeUnitText(state) + ")";
      content.YTitle = "Recovery (m)";
      break;
  }
  const std::vector<NearPoint> nearest =
      state.DistanceMode ? NearestPoints(state) : std::vector<NearPoint>{};

  if (WellsInFigure(state)) {
    for (std::size_t i = 0; i < state.Wells.size(); ++i) {
      const std::string name = WellLegendName(state, i);
      const int colour = PrintColourIndex(WellPointColour(state, i));
      content.WellLines.push_back(
          ModelLine(state, name, colour, WellDistance(state, i), WellGeometryOf(state, i), x));
      if (state.ShowObserved)
        content.Observed.push_back(
            ObservedSeries(name, colour, PointsOnAxis(state, WellPoints(state, i)), unit));
    }
    content.Model.Name.clear();
  } else {
    const std::string solution(solutions::SolutionDescription(state.SolutionType).ReportName);
    if (state.DistanceMode) {
      content.Model.Name = solution;
      const double t = state.ParamSet[slot::Time];
      for (const double r : Abscissae(x))
        content.Model.Points.push_back({r, ModelDrawdown(state, r, t, CurveGeometry(state))});
      if (!nearest.empty()) {
        display::PointSeries points{
            "Observed nearest t = " + CompactNumber(t / unit, 3) + " " + TimeUnitText(state),
            0,
            {}};
        for (const NearPoint& p : nearest) points.Points.push_back({p.Distance, p.Drawdown});
        content.Observed.push_back(std::move(points));
      }
    } else {
      content.Model =
          ModelLine(state, solution, 0, state.ParamSet[slot::PiezDist], CurveGeometry(state), x);
      if (state.ShowObserved && !state.Wells.empty())
        content.Observed.push_back(
            ObservedSeries("Observed", 0, PointsOnAxis(state, SelectedPoints(state)), unit));
    }
  }
  if (WellsInFigure(state)) {
    const std::string solution(solutions::SolutionDescription(state.SolutionType).ReportName);
    content.Legend.push_back(solution);
  }
  AddDerivative(state, x, content);
  // A slug record: Hvorslev's line over its window, in purple.
  if (const std::vector<model::Observation> lag = TimeLagLinePoints(state); !lag.empty()) {
    display::LineSeries line{"Hvorslev line", 3, {}};
    for (const model::Observation& p : lag) line.Points.push_back({p.Time / unit, p.Drawdown});
    content.WellLines.push_back(std::move(line));
  }
  for (std::string& line : LegendLines(state, nearest)) content.Legend.push_back(std::move(line));
  if (FitIsCurrent(state)) content.Notes = state.LastFit->Warnings;
  AddResiduals(state, content);
  content.Y = Ordinate(state, content);
  content.Y.Downward = content.Y.Scale == AxisScale::Linear;
  return content;
}

display::Figure FigureOf(const ModelState& state) {
  return display::BuildFigure(FigureContentOf(state));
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
