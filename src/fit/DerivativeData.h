#pragma once
// One observed drawdown, as the log-derivative reads it.

namespace kelmo::fit {

struct Observation {
  double Time;      // days since pumping began
  double Drawdown;  // m
};

}  // namespace kelmo::fit
