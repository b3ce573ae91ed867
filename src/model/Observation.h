#pragma once
// One observed drawdown in a time series, as the readers give it and the fit and the
// log-derivative read it.

namespace kelmo::model {

struct Observation {
  double Time = 0;      // days since pumping began
  double Drawdown = 0;  // metres
};

}  // namespace kelmo::model
