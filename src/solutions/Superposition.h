#pragma once
// Superposition in time (Duhamel): a linear aquifer's drawdown under a schedule of rates
// is the sum of the unit-rate drawdown s1 of each change of rate, from the time it happens:
//   s(t) = sum over steps i with t_i < t of (Q_i - Q_(i-1)) s1(t - t_i),  Q_0 = 0,
// s1 the drawdown of a unit rate.
// (Theis 1935 for recovery; e.g. Kruseman and de Ridder 1990, eq. 13.1.) Pure.

#include <functional>

#include "model/Schedule.h"

namespace kelmo::solutions {

// s(rate, elapsed): drawdown (m) for a positive rate (m3/day) after elapsed days of
// pumping, NaN where undefined. Each change is evaluated at its own size, as a single-rate
// curve of that rate is (a series truncated at a drawdown too small to see truncates at
// the same term), and given its sign.
using RateDrawdown = std::function<double(double rate, double elapsed)>;

// The drawdown at t (days) under schedule; 0 before the first step, NaN where a term that
// counts is NaN. A change of rate of 0 adds nothing and is not evaluated.
double SuperposedDrawdown(const model::Schedule& schedule, double t, const RateDrawdown& s);

}  // namespace kelmo::solutions
