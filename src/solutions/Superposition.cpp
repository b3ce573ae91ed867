#include "solutions/Superposition.h"

namespace kelmo::solutions {

double SuperposedDrawdown(const model::Schedule& schedule, double t, const RateDrawdown& s) {
  double drawdown = 0.0;
  double previous = 0.0;
  for (const model::PumpingStep& step : schedule) {
    if (!(step.Start < t)) break;
    const double change = step.Rate - previous;
    previous = step.Rate;
    if (change > 0) drawdown += s(change, t - step.Start);
    if (change < 0) drawdown -= s(-change, t - step.Start);
  }
  return drawdown;
}

}  // namespace kelmo::solutions
