#pragma once
// Observed data from a text or CSV file at start-up, and the axis ranges widened so that
// every observed point lies inside the plot box.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/DisplayFile.h"
#include "control/ModelState.h"
#include "model/Observation.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"

namespace kelmo::control {

// A text file's observations as the start-up step uses them: at most TableSize points
// (a longer record thinned in log time), the reader's messages with the thinning line
// last, and the discharge rate and distance when the file's comment lines give them.
// Failure: why nothing of the file can be used (Points is then empty).
struct TextObservedData {
  std::vector<model::Observation> Points;
  std::vector<std::string> Messages;
  std::optional<double> DischRate;  // m3/day
  std::optional<double> Distance;   // m
  std::optional<std::string> Failure;
};

// Pure: bytes of a text file in, what the start-up step shows and keeps out.
TextObservedData PrepareTextObservations(std::string_view bytes);

// The text-file branch of the display-file step, after its heading: writes the
// messages (then a 2000 ms pause when there are any) and adds them to the start-up
// messages of the band; asks the y/n question on Q and R only when the file gives one of
// them, and with y or Y applies what it gives; fills ObservedCount, ObservedSet and slot
// LastObserved. A failure is reported as an unreadable display file, with its reason.
DisplayFileOutcome LoadTextObservations(ModelState& state, platform::Console& console,
                                        platform::Keyboard& keys, std::string_view bytes);

// After the ranges of the current scale are set: in time mode with observed points
// shown, lowers XMin to the first observation's time and raises XMax and YMax to the
// largest observed time and drawdown, each to the round value its axis uses (a power of
// ten on a log axis, a whole multiple of one on a linear one). Ranges that already hold
// every observation, and all ranges without observed points, are left as they are.
void WidenToObserved(ModelState& state);

}  // namespace kelmo::control
