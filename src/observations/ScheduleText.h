#pragma once
// A pumping schedule as a settings line writes it: steps separated by ';', each a start
// time and a rate, each number optionally followed by its unit:
//   0 788; 0.5 0                    days and m3/day
//   0 min 5 l/s; 90 min 0 l/s       units of Units.h
// Times increase from step to step and are not negative; rates are finite and not
// negative; at most model::MostPumpingSteps steps. A bad step refuses the whole schedule
// with a message that names it.

#include <string>
#include <string_view>
#include <variant>

#include "model/Schedule.h"

namespace kelmo::observations {

// The schedule, or the message that says why there is none ("step 2: the time 0.2 d is not
// after 0.5 d of step 1").
std::variant<model::Schedule, std::string> ParseSchedule(std::string_view text);

}  // namespace kelmo::observations
