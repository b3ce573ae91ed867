#pragma once
// Several observation wells in one analysis: each well's points, and key 7's curve
// table of each well, KelmoOut_<n>.csv. Where each well stands for the model is
// WellDistance (ModelState.h).

#include <cstddef>
#include <string>
#include <vector>

#include "control/ModelState.h"
#include "model/Observation.h"
#include "platform/Files.h"

namespace kelmo::control {

// The observed points of well i (for the selected well the points on screen); none for
// an index past the list.
const std::vector<model::Observation>& WellPoints(const ModelState& state, std::size_t i);

// "KelmoOut_<n>.csv", n from 1 in well order.
std::string WellTableName(std::size_t n);

// The curve table of well i: a comment line naming the well and its distance ("# P2, r =
// 30 m"), then KelmoOut.csv's format, at the abscissae of CurveTable
// slots 1 to PointsCount, with the drawdown at the well's distance (for the selected
// well the CurveTable itself, the curve on screen).
std::string WellTableText(const ModelState& state, std::size_t i);

// Key 7 in time mode with two or more wells: KelmoOut_<n>.csv for each, each replaced
// whole. A file that cannot be written puts its message line in KeyMessages; the others
// are written all the same. Returns how many were written.
int WriteWellTables(ModelState& state, platform::FileSystem& files);

}  // namespace kelmo::control
