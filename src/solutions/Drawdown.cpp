// The drawdown dispatcher: one row per solution, each handed only the parameters it uses.
// Every "no drawdown" case of the solutions arrives here as NaN; an overflowed result
// (a drawdown beyond the double range, from parameters such as Q = 1e300 with T = 1e-300)
// is turned into NaN as well, so callers see a finite drawdown or NaN and nothing else.

#include "solutions/Drawdown.h"

#include <cmath>
#include <limits>

#include "leaky/LeakyWellFunction.h"
#include "solutions/BoundaryDrawdown.h"
#include "solutions/SemiboundedDrawdown.h"
#include "solutions/StripDrawdown.h"
#include "solutions/TheisDrawdown.h"

namespace kelmo::solutions {

namespace {

using namespace model;

double Dispatch(model::SolutionType solution, double r, double S, double T, double t, double Q,
                double LeakCoef, double BoundDist, double Width, double TransB,
                const ImageProgress& progress) {
  constexpr double NoDrawdown = std::numeric_limits<double>::quiet_NaN();
  switch (solution) {
    case Theis:
      if (T == 0.0 || t == 0.0) return NoDrawdown;
      return TheisDrawdown(r, S, T, t, Q);
    case DischargeBoundary: return DischargeBoundaryDrawdown(r, S, T, t, Q, BoundDist);
    case RechargeBoundary: return RechargeBoundaryDrawdown(r, S, T, t, Q, BoundDist);
    case Semibounded: return SemiboundedDrawdown(r, S, T, t, Q, BoundDist, TransB);
    case LeakyArtesian: return leaky::LeakyDrawdown(r, S, T, t, Q, LeakCoef);
    case StripAquifer: return StripDrawdown(r, S, T, t, Q, Width, 0.0, StripAquifer, progress);
    case SemiboundedStrip:
      return StripDrawdown(r, S, T, t, Q, Width, TransB, SemiboundedStrip, progress);
  }
  return NoDrawdown;
}

}  // namespace

double ComputeDrawdown(model::SolutionType solution, const model::ParamSet& params, double r,
                       double t, const ImageProgress& progress) {
  namespace slot = model::slot;
  const double s = Dispatch(solution, r, params[slot::Storage], params[slot::Trans], t,
                            params[slot::DischRate], params[slot::LeakCoef],
                            params[slot::BoundDist], params[slot::Width], params[slot::TransB],
                            progress);
  return std::isfinite(s) ? s : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kelmo::solutions
