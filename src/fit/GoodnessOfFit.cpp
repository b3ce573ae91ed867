// Misfit of a parameter set: the sum of squared residuals over every usable point of
// every well and its root mean square. A point where the dispatcher gives no drawdown
// (NaN) has no residual: it is counted apart, left out of n and SSR, and named in the
// message, so that one undefined point neither poisons the sum nor passes unnoticed.

#include "fit/GoodnessOfFit.h"

#include <cmath>
#include <cstdio>

#include "solutions/Drawdown.h"

namespace kelmo::fit {

GoodnessOfFit ComputeGoodnessOfFit(model::SolutionType solution, const model::ParamSet& params,
                                   const std::vector<WellObservations>& wells) {
  GoodnessOfFit result;
  for (const WellObservations& well : wells) {
    WellGoodness wellResult{well.Distance, 0, 0.0, 0.0};
    if (std::isfinite(well.Distance)) {
      for (const Observation& point : well.Points) {
        if (!UsablePoint(point)) continue;
        const double model =
            solutions::ComputeDrawdown(solution, params, well.Distance, point.Time);
        const double residual = point.Drawdown - model;
        // A residual can overflow when its square leaves the double range: no misfit.
        if (!std::isfinite(residual * residual)) {
          ++result.Undefined;
          continue;
        }
        ++wellResult.Points;
        wellResult.Ssr += residual * residual;
      }
    }
    if (wellResult.Points > 0) wellResult.Rmse = std::sqrt(wellResult.Ssr / wellResult.Points);
    result.Points += wellResult.Points;
    result.Ssr += wellResult.Ssr;
    result.Wells.push_back(wellResult);
  }
  if (result.Points > 0) result.Rmse = std::sqrt(result.Ssr / result.Points);

  char text[80];
  if (result.Undefined > 0) {
    std::snprintf(text, sizeof text, "No model drawdown at %d of the points; left out",
                  result.Undefined);
    result.Message = text;
  } else if (result.Points == 0) {
    result.Message = "No observed points to compare with";
  }
  return result;
}

}  // namespace kelmo::fit
