#pragma once
// Powers of ten 1e-10 to 1e40 as the doubles nearest to them. Axis ends, major steps and
// decade boundaries are compared with these entries, so a value that is a power of ten
// compares equal to its entry. Repeated multiplication by 10 from 1e-10 would drift below
// the true power (1e-4 would come out as 9.999999999999999e-05), hence the literals.

#include <array>
#include <cstddef>

namespace kelmo::display {

constexpr int PowerOfTenMinExponent = -10;
constexpr int PowerOfTenMaxExponent = 40;

// Entry i is 10^(i + PowerOfTenMinExponent).
constexpr std::array<double, PowerOfTenMaxExponent - PowerOfTenMinExponent + 1> PowersOfTen = {
    1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,
    1e3,   1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16,  1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28,
    1e29,  1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40};

// 10^k for k from PowerOfTenMinExponent to PowerOfTenMaxExponent.
constexpr double PowerOfTen(int k) {
  return PowersOfTen[static_cast<std::size_t>(k - PowerOfTenMinExponent)];
}

// Index of the largest power in the table with the next power still below max, from
// `offset` places ahead: offset 1 finds the major step S of a linear axis from 0 to max
// (S < max <= 10 S), offset 2 the short-mark step S / 10.
constexpr std::size_t StepIndex(double max, std::size_t offset) {
  std::size_t i = 0;
  while (i + offset < PowersOfTen.size() && PowersOfTen[i + offset] < max) ++i;
  return i;
}

// The major step of a linear axis from 0 to max.
constexpr double MajorLinearStep(double max) { return PowersOfTen[StepIndex(max, 1)]; }

}  // namespace kelmo::display
