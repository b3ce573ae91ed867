/*
 * Checks the statistics reported beside a fit against values found independently: printed tables,
 * hand arithmetic and random draws. Each test calls the functions directly with literal inputs, so
 * no fit is run and no state passes between tests. Inputs for which a statistic is undefined are
 * checked too: the plain numbers must come back as NaN, the interval as an empty result.
 */
#include "fit/FitStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kelmo::fit {
namespace {

// Two-sided 95 % points of Student's t, as printed in statistical tables.
TEST(FitStatistics, StudentQuantilesAreThoseOfThePrintedTable) {
  const struct {
    int Dof;
    double T;
  } Table[] = {{1, 12.706}, {2, 4.303}, {5, 2.571}, {10, 2.228}, {30, 2.042}, {120, 1.980}};
  // The table is rounded to three decimals, which alone can put it 5e-4 off, hence the tolerance
  // of 6e-4.
  for (const auto& row : Table) EXPECT_NEAR(StudentT95(row.Dof), row.T, 6e-4) << row.Dof;
  EXPECT_TRUE(std::isnan(StudentT95(0)));
}

TEST(FitStatistics, IntervalsAreAsymmetricAndPositiveInLogSpace) {
  // In log space the error is that of ln(value): with t = 2.228 for 10 degrees of freedom the ends
  // are 100 exp(-0.2228) = 80.0 and 100 exp(0.2228) = 125.0.
  const auto log = ConfidenceInterval95(100, 0.1, true, 10);
  ASSERT_TRUE(log);
  EXPECT_NEAR(log->Low, 100 * std::exp(-0.2228139), 1e-4);
  EXPECT_NEAR(log->High, 100 * std::exp(0.2228139), 1e-4);
  const auto wide = ConfidenceInterval95(100, 5.0, true, 3);
  ASSERT_TRUE(wide);
  EXPECT_GT(wide->Low, 0);
  const auto linear = ConfidenceInterval95(-2, 0.5, false, 10);
  ASSERT_TRUE(linear);
  EXPECT_NEAR(linear->Low, -2 - 0.5 * 2.2281389, 1e-6);
  EXPECT_NEAR(linear->High, -2 + 0.5 * 2.2281389, 1e-6);
  EXPECT_FALSE(ConfidenceInterval95(100, 0.1, true, 0));
  EXPECT_FALSE(ConfidenceInterval95(100, std::nan(""), true, 10));
  EXPECT_FALSE(ConfidenceInterval95(100, 1e3, true, 10)) << "an upper end past the doubles";
}

TEST(FitStatistics, CorrelationsOfACovariance) {
  // Row-major 3 x 3 with variances 4, 9 and 0, so r01 = 2/(2*3) = 1/3; the zero variance makes
  // even its own diagonal entry NaN.
  const std::vector<double> r = Correlations({4, 2, 0, 2, 9, 0, 0, 0, 0}, 3);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_DOUBLE_EQ(r[1], 1.0 / 3);
  EXPECT_DOUBLE_EQ(r[3], 1.0 / 3);
  EXPECT_TRUE(std::isnan(r[2])) << "no variance, no correlation";
  EXPECT_TRUE(std::isnan(r[8]));
}

TEST(FitStatistics, ResidualStatistics) {
  struct Case {
    const char* What;
    std::vector<Residual> Residuals;
    double Mean, Largest, TimeOfLargest, DurbinWatson;
  };
  // Durbin-Watson is the sum of squared successive differences over the sum of squares:
  // "alternating" gives 3*4/4 = 3. The largest residual keeps its sign, and the earliest wins a
  // tie.
  const Case Cases[] = {
      {"alternating", {{1, 1}, {2, -1}, {3, 1}, {4, -1}}, 0, 1, 1, 3},
      {"one run", {{1, 0.5}, {2, 0.5}, {3, 0.5}}, 0.5, 0.5, 1, 0},
      {"a step", {{1, 1}, {2, 1}, {3, -2}}, 0, -2, 3, 9.0 / 6},
      // The change from one well to the next is not a difference of successive residuals.
      {"two wells", {{1, 1, 0}, {2, 1, 0}, {1, -1, 1}, {2, -1, 1}}, 0, 1, 1, 0},
      // Squares of 1.3e154 overflow a plain sum.
      {"large", std::vector<Residual>(8, {1, 1.3e154}), 1.3e154, 1.3e154, 1, 0},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    const ResidualStatistics s = ComputeResidualStatistics(c.Residuals);
    EXPECT_NEAR(s.Mean, c.Mean, 1e-12 * std::abs(c.Largest));
    EXPECT_EQ(s.LargestAbs, c.Largest);
    EXPECT_EQ(s.TimeOfLargest, c.TimeOfLargest);
    EXPECT_NEAR(s.DurbinWatson, c.DurbinWatson, 1e-12);
  }
  EXPECT_TRUE(std::isnan(ComputeResidualStatistics({}).DurbinWatson));
  EXPECT_TRUE(std::isnan(ComputeResidualStatistics({{1, 0}, {2, 0}}).DurbinWatson));
}

TEST(FitStatistics, AiccByHand) {
  // n = 20, p = 2 (k = 3), SSR 0.5: 20 ln(0.025) + 6 + 2*3*4/16.
  EXPECT_NEAR(Aicc(20, 2, 0.5), 20 * std::log(0.025) + 6 + 1.5, 1e-12);
  // The penalty: at the same SSR a parameter more ranks lower.
  EXPECT_LT(Aicc(20, 2, 0.5), Aicc(20, 3, 0.5));
  // Here n - k - 1 = 4 - 3 - 1 = 0, the divisor of the small-sample term.
  EXPECT_TRUE(std::isnan(Aicc(4, 2, 0.5)));
  EXPECT_TRUE(std::isnan(Aicc(20, 2, 0)));
}

// c = B^2/T; its delta-method error against the spread of c over draws of (ln B, ln T)
// with a small, correlated covariance.
TEST(FitStatistics, AquitardResistanceAndItsErrorAgreeWithDraws) {
  const double varB = 4e-6, varT = 9e-6, cov = 3e-6;
  const ValueWithError c = AquitardResistance(300, 100, varB, varT, cov);
  EXPECT_DOUBLE_EQ(c.Value, 900);
  std::mt19937_64 random(20270102);
  std::normal_distribution<double> normal;
  const double a = std::sqrt(varB), b = cov / a, d = std::sqrt(varT - b * b);  // Cholesky
  double sum = 0, squares = 0;
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) {
    const double z1 = normal(random), z2 = normal(random);
    const double lnB = std::log(300.0) + a * z1, lnT = std::log(100.0) + b * z1 + d * z2;
    const double value = std::exp(2 * lnB - lnT);
    sum += value;
    squares += value * value;
  }
  const double mean = sum / draws;
  const double spread = std::sqrt(squares / draws - mean * mean);
  // By hand, var(ln c) = 4 varB + varT - 4 cov = 1.3e-5, an error of about 3.245; without the
  // covariance it would be 4.5. The spread of 200000 draws is itself uncertain by about 0.16 %,
  // well inside the 1 % allowed.
  EXPECT_NEAR(c.StdError, spread, 0.01 * spread);
}

}  // namespace
}  // namespace kelmo::fit
