#pragma once
// Observed data in the state: the points of one well, the messages of the readers in
// the text phase, and the axis ranges widened so that every observed point lies inside
// the plot box.

#include <string>
#include <string_view>
#include <vector>

#include "control/ModelState.h"
#include "model/Observation.h"
#include "platform/Console.h"

namespace kelmo::control {

// Message lines of the text phase are indented as the display file's note is.
inline constexpr std::string_view MessageIndent = "   ";

// The points of one observation file as the only well (a list of one, at PiezDist and
// named after the display file; at most TableSize points), and slot LastObserved the
// time of the last one (0 with none).
void ShowObservations(ModelState& state, std::vector<model::Observation> points);

// The readers' messages, indented on the console and kept for the first graph screen.
void WriteObservationMessages(ModelState& state, platform::Console& console,
                              const std::vector<std::string>& messages);

// After the ranges of the current scale are set, with observed points shown: lowers XMin
// to the first abscissa and raises XMax and YMax to the largest abscissa and drawdown,
// each to the round value its axis uses (a power of ten on a log axis, a whole multiple
// of one on a linear one). The points are every well's against time, and against
// distance, with several wells, each well's point at Time (WellsAtTime). Ranges that
// already hold every point, and all ranges without observed points, are left as they
// are.
void WidenToObserved(ModelState& state);

}  // namespace kelmo::control
