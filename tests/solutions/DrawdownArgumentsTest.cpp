// The dispatcher takes the distance and the time as arguments: the parameter slots that
// hold the piezometer distance, the duration and the last observed time are never read.

#include <cmath>
#include <limits>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "solutions/Drawdown.h"

namespace kelmo::solutions {
namespace {

using namespace model;

TEST(ComputeDrawdown, DistanceAndTimeComeFromTheArguments) {
  ParamSet params = DefaultParams;
  const double r = 10, t = 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* Name;
    double LastObserved, PiezDist, Time;
  };
  const Case Cases[] = {
      {"zeros", 0, 0, 0},
      {"NaN", nan, nan, nan},
      {"negative", -1, -1e300, -5},
      {"the arguments swapped", t, t, r},
  };
  for (int i = 0; i < SolutionCount; ++i) {
    const auto solution = static_cast<SolutionType>(i);
    const double expected = ComputeDrawdown(solution, params, r, t);
    for (const Case& c : Cases) {
      SCOPED_TRACE(testing::Message() << "solution " << i << ", slots " << c.Name);
      ParamSet changed = params;
      changed[slot::LastObserved] = c.LastObserved;
      changed[slot::PiezDist] = c.PiezDist;
      changed[slot::Time] = c.Time;
      EXPECT_EQ(ComputeDrawdown(solution, changed, r, t), expected);
    }
  }
  // Theis with the exact exponential integral, u = r^2 S / (4 T t), s = Q E1(u) / (4 pi T).
  params[slot::PiezDist] = 500;
  params[slot::Time] = 50;
  const double T = params[slot::Trans], S = params[slot::Storage], Q = params[slot::DischRate];
  const double exact = Q * boost::math::expint(1, r * r * S / (4 * T * t)) / (4 * M_PI * T);
  EXPECT_NEAR(ComputeDrawdown(Theis, params, r, t), exact, 1e-5 * exact);
}

// The menu bar colours and the Left and Right keys follow RelevantParam: it must name
// exactly the parameter slots whose value changes the drawdown.
TEST(ComputeDrawdown, ReadsExactlyTheSlotsRelevantParamNames) {
  const ParamSet params = DefaultParams;
  for (int i = 0; i < SolutionCount; ++i) {
    const auto solution = static_cast<SolutionType>(i);
    const double base = ComputeDrawdown(solution, params, 20, 1);
    for (const int s : {slot::Trans, slot::Storage, slot::DischRate, slot::LeakCoef,
                        slot::BoundDist, slot::Width, slot::TransB}) {
      SCOPED_TRACE(testing::Message() << "solution " << i << ", slot " << s);
      ParamSet changed = params;
      changed[s] *= 1.5;
      EXPECT_EQ(ComputeDrawdown(solution, changed, 20, 1) != base, RelevantParam(solution, s));
    }
  }
}

}  // namespace
}  // namespace kelmo::solutions
