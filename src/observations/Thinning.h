#pragma once
// Fewer observations for the screen: a long logger record spread evenly in log time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "observations/ObservationSeries.h"

namespace kelmo::observations {

// The screen holds this many observed points per series.
constexpr std::size_t ShownObservations = 200;

// points in time order (as the readers give them). Up to maxCount points come back
// unchanged. Beyond that, points at a time of 0 or less (which have no place in log time)
// are left out, and maxCount of the others are kept, in order: the first and the last,
// and between them for each of maxCount - 2 targets spread evenly in log time the nearest
// point not yet taken (a dense early record thus keeps its earliest points one by one).
std::vector<Observation> Thin(const std::vector<Observation>& points,
                              std::size_t maxCount = ShownObservations);

// "read 12000 observations, showing 200", with "<name>: " in front when name is not
// empty (cut so that the line stays under 78 characters).
std::string ThinningMessage(std::size_t readCount, std::size_t shownCount,
                            std::string_view name = {});

}  // namespace kelmo::observations
