// The dispatcher and the image-well solutions: three-figure drawdowns of one parameter set
// (r = 10 m, S = 1e-4, T = 100 m2/day, t = 1 day, Q = 1000 m3/day), the image formulas
// rebuilt from Boost.Math's E1, the parameters each solution ignores, and the
// arguments for which there is no drawdown.

#include "solutions/Drawdown.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "support/SignificantFigures.h"

namespace kelmo::solutions {
namespace {

using namespace model;

// The parameter set of the worked examples.
struct Params {
  double r = 10, S = 0.0001, T = 100, t = 1, Q = 1000;
  double LeakCoef = 100, BoundDist = 50, Width = 100, TransB = 300;
};

double Drawdown(SolutionType solution, const Params& p) {
  model::ParamSet set{};
  set[model::slot::Trans] = p.T;
  set[model::slot::Storage] = p.S;
  set[model::slot::DischRate] = p.Q;
  set[model::slot::LeakCoef] = p.LeakCoef;
  set[model::slot::BoundDist] = p.BoundDist;
  set[model::slot::Width] = p.Width;
  set[model::slot::TransB] = p.TransB;
  return ComputeDrawdown(solution, set, p.r, p.t);
}

// Theis drawdown with the exact exponential integral.
double ExactTheis(double r, const Params& p) {
  return p.Q * boost::math::expint(1, r * r * p.S / (4 * p.T * p.t)) / (4 * M_PI * p.T);
}

Params With(double Params::*slot, double value) {
  Params p;
  p.*slot = value;
  return p;
}

TEST(ComputeDrawdown, WorkedDrawdownsOfEverySolution) {
  // Three-figure drawdowns of the worked example, r = 10, S = 1e-4, T = 100, t = 1, Q = 1000.
  struct Case { SolutionType solution; Params p; double s; };
  const Case Cases[] = {
      {Theis, {}, 7.97},
      {DischargeBoundary, {}, 12.3},
      {RechargeBoundary, {}, 3.69},
      {Semibounded, With(&Params::TransB, 0), 12.3},
      {Semibounded, With(&Params::TransB, 100), 7.97},
      {Semibounded, With(&Params::TransB, 300), 5.83},
      {Semibounded, With(&Params::TransB, 1e9), 3.69},
      {LeakyArtesian, {}, 3.86},
      {StripAquifer, {}, 57.1},
      {SemiboundedStrip, {}, 4.82},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::to_string(c.solution) + " TransB " + std::to_string(c.p.TransB));
    EXPECT_TRUE(testing::RoundsTo(Drawdown(c.solution, c.p), c.s));
  }
}

TEST(ComputeDrawdown, ImageWellsAgreeWithExponentialIntegral) {
  // Image at 2 sqrt(r^2 + a^2); the semibounded image carries c = (T - T2)/(T + T2). Every u
  // here is below 1, where W is within 2.5e-7 absolute of E1.
  struct Case { double r, BoundDist, TransB; };
  const Case Cases[] = {{10, 50, 300}, {10, 0, 20}, {0.5, 200, 1000}, {150, 5, 0}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.r);
    Params p;
    p.r = c.r;
    p.BoundDist = c.BoundDist;
    p.TransB = c.TransB;
    const double well = ExactTheis(c.r, p);
    const double image = ExactTheis(2 * std::sqrt(c.r * c.r + c.BoundDist * c.BoundDist), p);
    const double coef = (p.T - c.TransB) / (p.T + c.TransB);
    const double tolerance = 3 * p.Q * 2.5e-7 / (4 * M_PI * p.T);
    EXPECT_NEAR(Drawdown(Theis, p), well, tolerance);
    EXPECT_NEAR(Drawdown(DischargeBoundary, p), well + image, tolerance);
    EXPECT_NEAR(Drawdown(RechargeBoundary, p), well - image, tolerance);
    EXPECT_NEAR(Drawdown(Semibounded, p), well + coef * image, tolerance);
  }
}

TEST(ComputeDrawdown, SemiboundedLiesOnTheSingleBoundarySolutions) {
  EXPECT_EQ(Drawdown(Semibounded, With(&Params::TransB, 0)), Drawdown(DischargeBoundary, {}));
  EXPECT_EQ(Drawdown(Semibounded, With(&Params::TransB, 100)), Drawdown(Theis, {}));
  EXPECT_NEAR(Drawdown(Semibounded, With(&Params::TransB, 1e12)), Drawdown(RechargeBoundary, {}),
              1e-8);
}

TEST(ComputeDrawdown, ParametersASolutionDoesNotUseLeaveItUnchanged) {
  struct Extra { int slot; double Params::*member; };
  const Extra Extras[] = {{slot::LeakCoef, &Params::LeakCoef},
                          {slot::BoundDist, &Params::BoundDist},
                          {slot::Width, &Params::Width},
                          {slot::TransB, &Params::TransB}};
  for (int solution = 0; solution < SolutionCount; ++solution) {
    const auto type = static_cast<SolutionType>(solution);
    for (const auto& e : Extras) {
      if (RelevantParam(type, e.slot)) continue;
      SCOPED_TRACE(std::to_string(solution) + " slot " + std::to_string(e.slot));
      EXPECT_EQ(Drawdown(type, With(e.member, 7.25)), Drawdown(type, {}));
    }
  }
}

TEST(ComputeDrawdown, NoDrawdownWhereTheSolutionIsUndefined) {
  struct Case { const char* what; SolutionType solution; Params p; };
  std::vector<Case> cases;
  for (int solution = 0; solution < SolutionCount; ++solution) {
    const auto type = static_cast<SolutionType>(solution);
    cases.push_back({"T = 0", type, With(&Params::T, 0)});
    cases.push_back({"t = 0", type, With(&Params::t, 0)});
  }
  cases.push_back({"B = 0", LeakyArtesian, With(&Params::LeakCoef, 0)});
  cases.push_back({"r = 0", LeakyArtesian, With(&Params::r, 0)});
  cases.push_back({"T2 = -T", Semibounded, With(&Params::TransB, -100)});
  cases.push_back({"T2 = -T", SemiboundedStrip, With(&Params::TransB, -100)});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " solution " + std::to_string(c.solution));
    EXPECT_TRUE(std::isnan(Drawdown(c.solution, c.p)));
  }
}

TEST(ComputeDrawdown, ExtremeParametersGiveAFiniteDrawdownOrNone) {
  // Each parameter in turn, then all at once, at the edges of the double range and negative.
  const double Values[] = {1e-300, 1e300, -1.0, -1e300, 0.0, 4.9e-324,
                           std::numeric_limits<double>::max()};
  double Params::*const Members[] = {&Params::r, &Params::S, &Params::T,
                                     &Params::t, &Params::Q, &Params::LeakCoef,
                                     &Params::BoundDist, &Params::Width, &Params::TransB};
  for (int solution = 0; solution < SolutionCount; ++solution) {
    const auto type = static_cast<SolutionType>(solution);
    for (double value : Values) {
      Params all;
      for (auto member : Members) {
        const double s = Drawdown(type, With(member, value));
        ASSERT_TRUE(std::isfinite(s) || std::isnan(s)) << "solution " << solution << " " << value;
        all.*member = value;
      }
      const double s = Drawdown(type, all);
      ASSERT_TRUE(std::isfinite(s) || std::isnan(s)) << "solution " << solution << " all " << value;
    }
  }
}

}  // namespace
}  // namespace kelmo::solutions
