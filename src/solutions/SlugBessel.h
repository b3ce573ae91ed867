#pragma once
// Exponentially scaled modified Bessel functions of orders 0 and 1 for a complex argument
// with Re z >= 0, as the slug-test solutions need them on the inversion contour:
//   e^-z I0(z), e^-z I1(z)   and   e^z K0(z), e^z K1(z).
// The scaling keeps them inside the double range for any |z| (at early times the contour
// reaches |z| of 10^4 and more, where I overflows and K underflows).
//
// I, |z| <= 13: the ascending series (Abramowitz and Stegun 9.6.10), whose cancellation near
// the imaginary axis costs at most e^13/sqrt(26 pi) ~ 5e4 roundings, about 1e-11;
// I, |z| > 13: the large-argument expansion with both exponentials (DLMF 10.40.5), the
// e^-2z term chosen by the sign of Im z; its smallest term there is about e^-2|z| < 1e-11.
// K, |z| <= 20: laplace::ComplexBesselK times e^z; |z| > 20: DLMF 10.40.2, to rounding.
// Off the domain (Re z < 0 or z = 0): NaN.

#include <complex>

namespace kelmo::solutions {

struct ScaledBessel01 {
  std::complex<double> Order0;
  std::complex<double> Order1;
};

// e^-z I0(z) and e^-z I1(z).
ScaledBessel01 ScaledBesselI(std::complex<double> z);

// e^z K0(z) and e^z K1(z).
ScaledBessel01 ScaledBesselK(std::complex<double> z);

// The same at a fraction of the cost: up to |z| = 12 laplace::ScaledComplexBesselK (its
// series and continued fraction, to 1e-12), from 12 to 20 ScaledBesselK (that function's
// expansion there is good to 1e-10 only, and the step of 1e-10 where it takes over would
// show in a sum of modes as a jump in s, which a fit sees as noise), beyond, DLMF 10.40.2.
ScaledBessel01 FastScaledBesselK(std::complex<double> z);

// e^-z I and e^z K of one argument together: |z| <= 13, I as ScaledBesselI and K as
// FastScaledBesselK; beyond, both from one pass of the large-argument sums (DLMF 10.40.2 and
// 10.40.5), K then good to about e^-2|z| (5e-12 at |z| = 13), as I is.
struct ScaledBesselIK01 {
  ScaledBessel01 I, K;
};
ScaledBesselIK01 ScaledBesselIK(std::complex<double> z);

// I0, I1, K0 and K1 themselves, unscaled, from one pass of the ascending series (A&S
// 9.6.10, 9.6.13 and 9.6.11 with n = 1, which share the powers (z^2/4)^k / (k!)^2), for
// 0 < |z| <= SmallArgument and Re z >= 0; logHalf is ln(z/2), which a caller with several
// arguments in fixed ratios forms once. K's cancellation costs e^2|z| roundings, 2e-12
// relative at |z| = 5; the sums stop once their terms fall below 1e-17 of I0.
inline constexpr double SmallArgument = 5.0;
struct BesselIK01 {
  std::complex<double> I0, I1, K0, K1;
};
BesselIK01 SmallBesselIK(std::complex<double> z, std::complex<double> logHalf);
// The same at z and at ratio z (ratio >= 1 real, logRatio its logarithm, both arguments
// within SmallArgument) from one pass: the skin's well face and edge.
struct SmallBesselPair {
  BesselIK01 AtZ, AtRatio;
};
SmallBesselPair SmallBesselIKPair(std::complex<double> z, std::complex<double> logHalf,
                                  double ratio, double logRatio);

}  // namespace kelmo::solutions
