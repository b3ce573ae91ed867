#pragma once
// Derivatives of the model drawdown with respect to the logarithms of the fitted
// parameters, in closed form where the solution table gives them (Theis and the
// single-image solutions: discharge and recharge boundary, semibounded aquifer): the
// Jacobian of the fit without differences.

#include <span>

#include "model/Parameters.h"
#include "model/Solution.h"

namespace kelmo::fit {

// Whether solution's table entry has a closed-form gradient.
bool HasClosedFormGradient(model::SolutionType solution);

// gradient[k] = d s / d ln p for p the parameter in slots[k] (Trans, Storage, BoundDist
// or TransB), at distance r (m) and time t (days); drawdown is s there, as the
// dispatcher gives it. False, with gradient unspecified, for another solution or slot,
// or where a derivative is not finite.
bool DrawdownGradient(model::SolutionType solution, const model::ParamSet& params, double r,
                      double t, double drawdown, std::span<const int> slots,
                      std::span<double> gradient);

}  // namespace kelmo::fit
