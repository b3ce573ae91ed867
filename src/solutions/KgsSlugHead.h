#pragma once
// The normalized head H/H0 in a slug-tested well screened over part of a confined aquifer,
// with anisotropy and a skin zone: the model of Hyder, Butler, McElwee and Liu (1994, Water
// Resour. Res. 30(11), 2945-2957), in the Laplace domain.
//
// An aquifer of thickness b between no-flow top and base, radial and vertical conductivities
// Kr and Kz (a = Kz/Kr, the same in the skin), storativity S = Ss b and T = Kr b; a well of
// screen radius rw and casing radius rc, screened from depth d below the top over a length
// Le; a skin zone rw < r < rsk of conductivity kappa Kr and specific storage sigma Ss. The
// head is expanded in the finite Fourier cosine series of z (no flow at z = 0 and b); each
// term n solves the two-zone radial problem of SlugHead.h with the vertical wavenumber
// n pi / b added, so that, with alpha = rw^2 S / rc^2, beta = T t / rc^2 and s the Laplace
// variable of beta, its arguments are
//   z1w = sqrt(A n^2 + alpha s sigma/kappa) (skin),  z2w = sqrt(A n^2 + alpha s) (formation),
//   A = a (pi rw / b)^2,
// and its head at the well face per unit of formation flux there is
//   Phi_n = -N / (kappa z1w D)   (SlugHead.h's N and D, with m = kappa z1w / z2w),
// which is K0(x)/(x K1(x)) without a skin. As the paper does, the flux is taken as uniform
// along the screen (and nil on the casing), and the well's head H as the head at the well
// face averaged over the screen; with the well's mass balance pi rc^2 dH/dt = Q (Q the inflow
// through the screen) this gives
//   Hbar/H0 = Phi / (s Phi + 2),
//   Phi = Phi_0 + (2 / dtheta^2) sum_{n >= 1} (sin n theta2 - sin n theta1)^2 / n^2 Phi_n,
//   theta1 = pi d / b, theta2 = pi (d + Le) / b, dtheta = theta2 - theta1.
// Phi_0 is the fully penetrating well's: with the screen over the whole thickness the sum
// vanishes and the form is SkinSlugTransform's; without a skin, Cooper et al.'s.
//
// The sum: its terms fall as 1/n^3 only, and only once A n^2 is large (modes finer than
// rw / sqrt(a) vertically), so modes 1 to N, N = Y / sqrt(A) with Y >= 8 (and the skin zone
// many of their decay lengths thick), are summed, and the rest taken from the large-argument
// form Phi_n ~ (1/kappa) K0(z1w) / (z1w K1(z1w)) expanded in 1/n, with the screen's sums
// sum_{n > N} (sin n theta2 - sin n theta1)^2 / n^m in closed form (m = 3, 4) or by a
// Gauss-Laguerre integral (m >= 5). Of the N modes, 24 are evaluated one by one and the rest
// interpolated in ln n on panels of 16 Chebyshev points, whose weights depend on the screen
// alone and are kept per thread. N grows with |alpha s| (early times) and with a thin skin,
// up to 10^6 modes; past that cap the tail is only approximate.
//
// The modes and panel nodes summed at every u = alpha s are also kept, per thread and well,
// in groups of four points: the sum of the groups from one on is analytic off the cut u <=
// -L (L the first group's least decay rate), so it is a Taylor series in zeta = (r - 1) /
// (r + 1), r = sqrt(1 + u/L), which maps that cut plane onto the disk, formed once from its
// values on a circle. At a contour node the groups whose series holds are summed from one
// series, those whose A n^2 lies far below |u| are interpolated in A n^2 at 12 Chebyshev
// points, and only the few between are summed point by point: at late times nearly every
// mode comes from the series, at early times from the interpolation. Both agree with the
// point-by-point sum to 3e-15 (tests).
//
// Inverted by the fixed Talbot contour (the transform holds off the negative real axis, where
// the contour lies) in tau = T t / (rw^2 S), on which the transform is Phi(u) / (u Phi(u) +
// 2 alpha) with Phi a function of u = alpha s and the geometry alone; the contour is laid
// for the nearest rung of a ladder of tau (ratio 1.35), so the times of a curve and the T and
// S of a fit share its nodes, and each thread keeps Phi at the nodes of its last 96 rungs
// (results do not depend on what was kept). Measured (tests): fully penetrating, 1.2e-11 of
// Cooper et al.'s integral at any time; partial screens, the transform within 3e-9 of a
// plain sum of the modes on and off the real axis, and the head within 5e-12 of the same
// transform inverted on the contour laid at each time. H/H0 is 1 at t = 0; NaN for t < 0
// and for inputs out of their domain.

#include <complex>
#include <limits>

#include "model/WellGeometry.h"
#include "solutions/SlugHead.h"

namespace kelmo::solutions {

// One slug-tested well and its aquifer, in the units of the record (lengths in m, T in m2/day
// or any unit consistent with t).
struct KgsSlugWell {
  double ScreenRadius = 0.05;  // rw
  double CasingRadius = 0.05;  // rc
  double T = 1.0;
  double S = 1e-4;
  SlugSkin Skin;
  // Depths below the aquifer's top; unset (or Thickness unset): the whole thickness.
  model::ScreenInterval Screen;
  double Thickness = std::numeric_limits<double>::quiet_NaN();  // b
  // Kz/Kr; NaN: isotropic.
  double Anisotropy = std::numeric_limits<double>::quiet_NaN();
};

// H/H0 at time t since the slug.
double KgsSlugHead(const KgsSlugWell& well, double t);
// d(H/H0)/d ln t, from the transform of dH/dt.
double KgsSlugLogDerivative(const KgsSlugWell& well, double t);
// The transform of H/H0 in t, for p off the negative real axis; modeScale multiplies the
// number of modes summed exactly (a check of the series).
std::complex<double> KgsSlugTransform(const KgsSlugWell& well, std::complex<double> p,
                                      double modeScale = 1.0);

}  // namespace kelmo::solutions
