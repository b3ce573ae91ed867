// The wells' curve tables. The selected well reads as the single-well paths read it
// (ObservedSet, PiezDist, the CurveTable), so that its table is KelmoOut.csv byte for
// byte; each other well gets the same sample times at its own distance.

#include "control/WellTables.h"

#include <algorithm>

#include "control/Wells.h"
#include "datafiles/TableExport.h"
#include "display/Layout.h"
#include "solutions/Drawdown.h"

namespace kelmo::control {

namespace {
namespace slot = model::slot;
}  // namespace

bool SeveralWells(const ModelState& state) { return state.Wells.size() >= 2; }

bool IsSelectedWell(const ModelState& state, std::size_t i) {
  return state.SelectedWell >= 0 && static_cast<std::size_t>(state.SelectedWell) == i;
}

double WellDistance(const ModelState& state, std::size_t i) {
  return WellDistance(state, static_cast<int>(std::min<std::size_t>(i, MostWells)));
}

std::vector<model::Observation> WellPoints(const ModelState& state, std::size_t i) {
  if (i < state.Wells.size() && !IsSelectedWell(state, i)) {
    const auto& points = state.Wells[i].Points;
    const std::size_t count = std::min<std::size_t>(points.size(), model::TableSize);
    return {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count)};
  }
  std::vector<model::Observation> points;
  const int count = std::clamp<int>(state.ObservedCount, 0, model::TableSize);
  for (int k = 1; k <= count; ++k)
    points.push_back({state.ObservedSet[k].Abscissa, state.ObservedSet[k].Drawdown});
  return points;
}

std::string WellTableName(std::size_t n) { return "KelmoOut_" + std::to_string(n) + ".csv"; }

std::string WellTableText(const ModelState& state, std::size_t i) {
  model::CurveTable table{};
  const int count = std::clamp<int>(state.PointsCount, 0, model::TableSize);
  // The selected well's curve is the one on screen, as KelmoOut.csv holds it.
  if (IsSelectedWell(state, i)) return datafiles::TableText(count, state.CurveTable, false);
  const double r = WellDistance(state, i);
  for (int k = 1; k <= count; ++k) {
    const double t = state.CurveTable[k].Abscissa;
    table[k] = {t, solutions::ComputeDrawdown(state.SolutionType, state.ParamSet, r, t)};
  }
  return datafiles::TableText(count, table, false);
}

int WriteWellTables(ModelState& state, platform::FileSystem& files) {
  if (!SeveralWells(state) || state.DistanceMode) return 0;
  int written = 0;
  for (std::size_t i = 0; i < state.Wells.size(); ++i) {
    const std::string name = WellTableName(i + 1);
    if (files.ReplaceFile(name, WellTableText(state, i)))
      ++written;
    else
      state.KeyMessages.push_back({"Unable to write to file " + name, display::colour::LightRed});
  }
  return written;
}

}  // namespace kelmo::control
