#pragma once
// Which well functions a run computes its drawdowns with: the handbook approximations
// every screen and file is made with by default, or the functions themselves to the
// accuracy a double holds (special/ExactWellFunctions.h), for a report.

namespace kelmo::model {

enum class WellFunctions {
  Specified,  // W(u) by A&S 5.1.53/5.1.54, W(u, r/B) by its three methods, strip sums cut short
  Exact,      // E1, the leaky integral and the strip sums to 1e-13 of their total
};

}  // namespace kelmo::model
