// The dispatcher and the image-well solutions: three-figure drawdowns of one parameter set
// (r = 10 m, S = 1e-4, T = 100 m2/day, t = 1 day, Q = 1000 m3/day), the image formulas
// rebuilt from Boost.Math's E1, the parameters each solution ignores, and the
// arguments for which there is no drawdown.

#include "solutions/Drawdown.h"

#include <cmath>
#include <cstdio>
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
  struct Case {
    SolutionType solution;
    Params p;
    double s;
  };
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
  struct Case {
    double r, BoundDist, TransB;
  };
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
  struct Extra {
    int slot;
    double Params::*member;
  };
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
  struct Case {
    const char* what;
    SolutionType solution;
    Params p;
  };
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
  const double Values[] = {
      1e-300, 1e300, -1.0, -1e300, 0.0, 4.9e-324, std::numeric_limits<double>::max()};
  double Params::*const Members[] = {&Params::r,         &Params::S,     &Params::T,
                                     &Params::t,         &Params::Q,     &Params::LeakCoef,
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

// Every bit of the drawdown, for a few cases of each solution: the formulas with their
// constants exactly as the handbook tables give them (0.57721566 in W(u), 0.5772 in the
// leaky series, the 15 Laguerre nodes to 12 figures), each operation in the order the
// formulas are written. A constant made "more exact", or a sum regrouped, changes the
// last digits. The digits were computed apart from this code by
// tools/drawdown_digits.py (Python floats, the C library's exp, log and sqrt), which
// prints these rows; they are the drawdowns as %.17g text, which reads back as the
// same double.
TEST(ComputeDrawdown, EveryBitAsTheFormulasGiveIt) {
  struct Case {
    SolutionType Solution;
    Params P;  // r, S, T, t, Q, LeakCoef, BoundDist, Width, TransB
    const char* Digits;
  };
  const Case Cases[] = {
      {Theis,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "7.973220256045324"},  // u = 2.5e-5, polynomial W
      {Theis,
       {20, 0.05, 60, 0.5, 200, 10, 100, 100, 10},
       "0.36460151601924179"},  // u = 1/6, polynomial W
      {Theis,
       {200, 0.05, 60, 1, 200, 10, 100, 100, 10},
       "6.8982935102383195e-06"},  // u = 8.3, rational W
      {Theis,
       {0, 0.05, 60, 50, 200, 10, 100, 100, 10},
       "21.224177091451566"},  // r = 0, W at the clamp
      {DischargeBoundary,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "12.252599425717666"},  // worked example
      {DischargeBoundary,
       {20, 0.05, 60, 3, 200, 10, 30, 100, 10},
       "1.0096266037940311"},  // image u = 2.9, rational W
      {RechargeBoundary,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "3.6938410863729834"},  // worked example
      {RechargeBoundary,
       {20, 0.05, 60, 30, 200, 10, 0, 100, 10},
       "0.36552318559015529"},  // BoundDist = 0, image at 2r
      {Semibounded,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "5.8335306712091537"},                                                        // c = -0.5
      {Semibounded, {20, 0.05, 60, 10, 200, 10, 40, 100, 15}, "1.337777199285209"},  // c = 0.6
      {LeakyArtesian,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "3.8628003253138066"},  // u < beta^2: complementary quadrature
      {LeakyArtesian,
       {10, 0.0001, 100, 1, 1000, 10000, 50, 100, 300},
       "7.965272269917544"},  // u >= beta^2: series
      {LeakyArtesian,
       {20, 0.05, 60, 50, 200, 1000, 100, 100, 10},
       "1.5286653694193599"},  // u = 0.0017, beta = 0.02: series
      {LeakyArtesian,
       {20, 0.05, 60, 0.25, 200, 40, 100, 100, 10},
       "0.1992404745659867"},  // u = 1/3, beta = 0.5: series of eight terms
      {LeakyArtesian,
       {200, 0.05, 60, 1, 200, 100, 100, 100, 10},
       "6.1856961707585877e-06"},  // u = 8.3: quadrature
      {LeakyArtesian,
       {30, 0.05, 60, 5, 200, 10, 100, 100, 10},
       "0.01842987948570423"},  // q = 60 > 35: 2 K0(beta)
      {StripAquifer,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "57.118152156311908"},  // 41 images
      {StripAquifer,
       {20, 0.05, 60, 50, 200, 10, 100, 100, 10},
       "4.4585327968531363"},  // default model
      {SemiboundedStrip,
       {10, 0.0001, 100, 1, 1000, 100, 50, 100, 300},
       "4.8199633050301474"},  // c = -0.5, 12 images
      {SemiboundedStrip,
       {20, 0.05, 60, 50, 200, 10, 100, 100, 40},
       "1.8530287911807666"},  // c = 0.2
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(::testing::Message() << "solution " << int(c.Solution) << " r " << c.P.r << " t "
                                      << c.P.t << " B " << c.P.LeakCoef);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.17g", Drawdown(c.Solution, c.P));
    EXPECT_STREQ(digits, c.Digits);
  }
}

}  // namespace
}  // namespace kelmo::solutions
