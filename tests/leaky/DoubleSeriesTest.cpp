// The small-u double series, Factorial and IntPower.

#include "leaky/DoubleSeries.h"

#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/SignificantFigures.h"

namespace kelmo::leaky {
namespace {

TEST(LeakyDoubleSeries, LeadingTermsAndStoppingPoint) {
  // T(1,1) = c/36, T(2,1) = -c u/288, T(2,2) = c^2/576, c = beta^2/4 (from the expansion's
  // terms with k = n + 2, j = n - m + 1).
  const double c = 0.05 * 0.05 / 4, u = 0.01;
  EXPECT_NEAR(LeakyDoubleSeries(u, 0.05), c / 36 - c * u / 288 + c * c / 576, 1e-20);
  // Below beta of about 1.2e-3 the first term is under 1e-8 and is the whole sum.
  const double tiny = 1e-3 * 1e-3 / 4;
  EXPECT_DOUBLE_EQ(LeakyDoubleSeries(0.5, 1e-3), tiny / 36);
  EXPECT_TRUE(testing::RoundsTo(LeakyDoubleSeries(0.5, 0.5), 1.64e-3));
}

TEST(LeakyDoubleSeries, NineTermsForHalfAndHalf) {
  // u = 0.5, beta = 0.5: the terms (1,1) .. (4,3) are added, the ninth being the first below
  // 1e-8; the sum of the exact terms, from the gamma function, stops there too.
  const double c = 1.0 / 16, u = 0.5;
  double sum = 0;
  int added = 0;
  for (int n = 1; n <= 4; ++n) {
    for (int m = 1; m <= n && added < 9; ++m, ++added) {
      const double f = std::tgamma(n + 3.0);
      sum += std::pow(-1.0, n + m) * std::tgamma(n - m + 2.0) / (f * f) * std::pow(c, m) *
             std::pow(u, n - m);
    }
  }
  EXPECT_NEAR(LeakyDoubleSeries(u, 0.5), sum, 1e-17);
}

TEST(Factorial, ValuesAndGuardMessages) {
  const int Values[] = {1, 1, 2, 6, 24, 120, 720, 5040};
  for (int k = 0; k <= 7; ++k) {
    EXPECT_EQ(Factorial(k).Value, Values[k]) << k;
    EXPECT_EQ(Factorial(k).Guard, "") << k;
  }
  struct Case {
    int K;
    int Value;
    std::string_view Guard;
  };
  const Case Cases[] = {{8, 32767, "\nInteger overflow in Factorial function\n"},
                        {1000, 32767, "\nInteger overflow in Factorial function\n"},
                        {-1, 1, "Negative value in Factorial function\n"}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.K);
    ::testing::internal::CaptureStdout();
    const FactorialResult result = Factorial(c.K);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "a kernel writes nothing";
    EXPECT_EQ(result.Value, c.Value);
    EXPECT_EQ(result.Guard, c.Guard);
  }
  // The series itself only asks for 1! .. 7!.
  ::testing::internal::CaptureStdout();
  LeakyDoubleSeries(0.9, 0.9);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(IntPower, RepeatedMultiplication) {
  EXPECT_EQ(IntPower(0.0, 0), 1.0);
  EXPECT_EQ(IntPower(5.0, -3), 1.0);
  EXPECT_EQ(IntPower(-1.0, 3), -1.0);
  EXPECT_EQ(IntPower(-1.0, 4), 1.0);
  EXPECT_EQ(IntPower(0.5, 3), 0.125);
}

}  // namespace
}  // namespace kelmo::leaky
