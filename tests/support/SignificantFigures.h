#pragma once
// Checks a computed value against a value printed to a few significant figures: the
// computed value must round to the printed one.

#include <cmath>

#include <gtest/gtest.h>

namespace kelmo::testing {

inline ::testing::AssertionResult RoundsTo(double actual, double printed, int figures = 3) {
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - figures + 1);
  // Half a unit in the last printed figure, with room for the printed value's own rounding.
  if (std::fabs(actual - printed) <= 0.5 * unit * (1.0 + 1e-9))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " does not round to " << printed << " (" << figures << " figures)";
}

}  // namespace kelmo::testing
