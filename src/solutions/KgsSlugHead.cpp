#include "solutions/KgsSlugHead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "laplace/ComplexArithmetic.h"
#include "laplace/Talbot.h"
#include "solutions/ArgumentChecks.h"
#include "solutions/SlugBessel.h"

namespace kelmo::solutions {
namespace {

using Complex = std::complex<double>;
using laplace::arithmetic::Divide;
using laplace::arithmetic::Log;
using laplace::arithmetic::Sqrt;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// The tail's sums run to 1/n^MaxPower: the large-argument form to 1/z^(MaxPower - 2).
constexpr int MaxPower = 11;

// Where the exact modes stop: A n^2 at least ModeArgument^2 (the large-argument form of
// K0/K1 there is good to about e^-2Y and its ninth power to 1e-7 of a tail that is itself
// below 1e-3 of Phi), 1/n^2 expansions of sqrt(A n^2 + alpha s) with ratio below
// 1/ExpansionRatio^2, and the skin zone SkinDecay decay lengths thick.
constexpr double ModeArgument = 8.0;
constexpr double ExpansionRatio = 5.0;
constexpr double SkinDecay = 15.0;

// The tail's sums sum_{n > N} (sin n theta2 - sin n theta1)^2 / n^m: for m = 3 and 4 the
// closed sums over n >= 1 less the first N terms, in long double (the difference is
// N^(1-m) of the whole, and it is multiplied by A^-1/2 or A^-1); for m >= 5, where that
// cancellation would cost everything, from the integral below.
constexpr int ClosedPowers = 4;

// Bernoulli numbers B_0 to B_4.
constexpr std::array<long double, 5> Bernoulli = {1.0L, -0.5L, 1.0L / 6, 0.0L, -1.0L / 30};
constexpr long double LongPi = 3.141592653589793238462643383279502884L;
constexpr long double LongTwoPi = 2 * LongPi;
constexpr long double Zeta3 = 1.202056903159594285399738161511449991L;  // A&S table 23.3

// zeta(2i) for the series below: pi^2/6, pi^4/90, and from i = 3 on the first twelve
// terms and the Euler-Maclaurin remainder (to 1e-16 at 2i = 6).
long double EvenZeta(int s) {
  if (s == 2) return LongPi * LongPi / 6;
  if (s == 4) return LongPi * LongPi * LongPi * LongPi / 90;
  constexpr long double K = 12;
  long double sum = 0;
  for (int n = 1; n <= 12; ++n) sum += std::pow(static_cast<long double>(n), -s);
  return sum + std::pow(K, 1 - s) / (s - 1) - 0.5L * std::pow(K, -s) +
         s * std::pow(K, -s - 1) / 12 - s * (s + 1.0L) * (s + 2) * std::pow(K, -s - 3) / 720;
}

// sum_{n >= 1} cos(n c) / n^m, m = 3 or 4, any real c, reduced to 0 <= c <= pi.
// m = 4: pi^4/90 - pi^2 c^2/12 + pi c^3/12 - c^4/48, from B_4(c/2pi) (DLMF 24.8.1).
// m = 3: integrating -ln(2 sin(c/2)) = -ln c + sum_i b_i c^2i, b_i = zeta(2i)/(i (2pi)^2i)
// (DLMF 4.19.5), twice:
//   zeta(3) + c^2/2 (ln c - 3/2) - sum_i b_i c^(2i+2) / ((2i+1)(2i+2)),
// whose terms fall as (c / 2pi)^2i, 4^-i at most.
long double CosineSum(int m, double angle) {
  long double c = std::fmod(std::fabs(static_cast<long double>(angle)), LongTwoPi);
  if (c > LongPi) c = LongTwoPi - c;
  if (m == 4) {
    const long double x = c / LongTwoPi;
    long double b = 0;
    for (int j = 0; j <= 4; ++j) {
      constexpr long double Binomial4[] = {1, 4, 6, 4, 1};
      b += Binomial4[j] * Bernoulli[j] * std::pow(x, 4 - j);
    }
    // (-1)^(k-1) (2 pi)^2k B_2k(x) / (2 (2k)!), k = 2.
    return -std::pow(LongTwoPi, 4) * b / 48;
  }
  if (c == 0) return Zeta3;
  // b_i / ((2i+1)(2i+2)), formed once.
  static const std::array<long double, 61> coefficients = [] {
    std::array<long double, 61> b{};
    for (int i = 1; i <= 60; ++i)
      b[i] = EvenZeta(2 * i) / (i * std::pow(LongTwoPi, 2 * i)) / ((2 * i + 1.0L) * (2 * i + 2.0L));
    return b;
  }();
  long double sum = Zeta3 + 0.5L * c * c * (std::log(c) - 1.5L);
  long double power = c * c;
  for (int i = 1; i <= 60; ++i) {
    power *= c * c;
    const long double term = coefficients[i] * power;
    sum -= term;
    if (term < 1e-22L) break;
  }
  return sum;
}

// Gauss-Laguerre nodes for the weight u^a e^-u (Newton's iteration on the Laguerre
// polynomials from the usual first guesses, as Numerical Recipes' gaulag; Golub-Welsch
// would do as well).
constexpr int LaguerreNodes = 32;
struct LaguerreRule {
  std::array<double, LaguerreNodes> Node{}, Weight{};
};

LaguerreRule MakeLaguerre(double a) {
  LaguerreRule rule;
  const int n = LaguerreNodes;
  long double z = 0;
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      z = (1 + a) * (3 + 0.92 * a) / (1 + 2.4 * n + 1.8 * a);
    } else if (i == 1) {
      z += (15 + 6.25 * a) / (1 + 0.9 * a + 2.5 * n);
    } else {
      const double ai = i - 1;
      z += ((1 + 2.55 * ai) / (1.9 * ai) + 1.26 * ai * a / (1 + 3.5 * ai)) *
           (z - rule.Node[i - 2]) / (1 + 0.3 * a);
    }
    long double p1 = 1, p2 = 0, pp = 1;
    for (int iteration = 0; iteration < 100; ++iteration) {
      p1 = 1;
      p2 = 0;
      for (int j = 1; j <= n; ++j) {
        const long double p3 = p2;
        p2 = p1;
        p1 = ((2 * j - 1 + a - z) * p2 - (j - 1 + a) * p3) / j;
      }
      pp = (n * p1 - (n + a) * p2) / z;
      const long double previous = z;
      z = previous - p1 / pp;
      if (std::fabs(z - previous) <= 1e-17L * std::fabs(z)) break;
    }
    rule.Node[i] = static_cast<double>(z);
    rule.Weight[i] =
        static_cast<double>(-std::exp(std::lgamma(a + n) - std::lgamma(n + 0.0L)) / (pp * n * p2));
  }
  return rule;
}

// sum_{n > N} cos(n c) / n^m for m >= 5: with 1/n^m = int_0^inf t^(m-1) e^-nt dt / (m-1)!
// and t = u/N, the geometric sum gives
//   1/((m-1)! N^m) Re int_0^inf u^(m-2) e^-u [u e^(-u/N) z^(N+1) / (1 - z e^(-u/N))] du,
// z = e^(ic), whose bracket is smooth (N + u/2 + ... at c = 0) unless N c is small, where its
// pole near u = i N c costs about (N c)^(m-1) of the sum.
double CosineTail(int m, double c, int N, const LaguerreRule& rule) {
  const Complex z = std::polar(1.0, c);
  const Complex zN = std::polar(1.0, std::fmod((N + 1.0) * c, TwoPi));
  double sum = 0;
  for (int k = 0; k < LaguerreNodes; ++k) {
    const double u = rule.Node[k];
    const double decay = std::exp(-u / N);
    sum += rule.Weight[k] * (u * decay * zN / (1.0 - z * decay)).real();
  }
  double scale = 1;
  for (int i = 2; i < m; ++i) scale *= i;
  return sum / (scale * std::pow(static_cast<double>(N), m));
}

// The large-argument expansion K0(z)/K1(z) = sum_k q_k z^-k, from K_nu(z) ~ sqrt(pi/2z) e^-z
// sum_k a_k(nu) z^-k, a_k = prod_{i<=k} (4 nu^2 - (2i-1)^2) / (k! 8^k) (DLMF 10.40.2).
std::array<double, MaxPower> RatioExpansion() {
  std::array<double, MaxPower> a0{}, a1{}, q{};
  a0[0] = a1[0] = 1;
  for (int k = 1; k < MaxPower; ++k) {
    const double odd = (2.0 * k - 1) * (2.0 * k - 1);
    a0[k] = a0[k - 1] * (0.0 - odd) / (8.0 * k);
    a1[k] = a1[k - 1] * (4.0 - odd) / (8.0 * k);
  }
  for (int k = 0; k < MaxPower; ++k) {
    double v = a0[k];
    for (int i = 1; i <= k; ++i) v -= a1[i] * q[k - i];
    q[k] = v;
  }
  return q;
}

// The aquifer and well, dimensionless, with what each transform needs formed once.
struct Kgs {
  double Alpha = NaN;
  double Kappa = 1, Sigma = 1, Xi = 1, LogXi = 0;
  bool Skin = false;
  bool Partial = false;
  double RootA = 0;  // sqrt(A) = pi rw sqrt(a) / b
  double Theta1 = 0, Theta2 = 0;
  // sum_{n >= 1} (sin n theta2 - sin n theta1)^2 / n^m for m = 3 and 4.
  std::array<long double, ClosedPowers + 1> FullSums{};
};

// The screen factor as cosines: (sin a - sin b)^2 = 1 - cos 2a / 2 - cos 2b / 2 - cos(a - b)
// + cos(a + b).
struct ScreenCosines {
  std::array<double, 5> Weight, Angle;
};
ScreenCosines CosinesOf(const Kgs& k) {
  const double a = k.Theta2, b = k.Theta1;
  return {{1.0, -0.5, -0.5, -1.0, 1.0}, {0.0, 2 * a, 2 * b, a - b, a + b}};
}

void FormSums(Kgs& k) {
  const ScreenCosines c = CosinesOf(k);
  for (int m = 3; m <= ClosedPowers; ++m) {
    long double sum = 0;
    for (int j = 0; j < 5; ++j) sum += c.Weight[j] * CosineSum(m, c.Angle[j]);
    k.FullSums[m] = sum;
  }
}

// The tail's sums for m > ClosedPowers past N modes, which depend on N and the screen alone.
struct TailSums {
  int Modes = -1;
  std::array<double, MaxPower + 1> Sum{};
};

void FormTailSums(const Kgs& k, int modes, TailSums& tail) {
  static const std::array<LaguerreRule, MaxPower + 1> rules = [] {
    std::array<LaguerreRule, MaxPower + 1> r{};
    for (int m = ClosedPowers + 1; m <= MaxPower; ++m) r[m] = MakeLaguerre(m - 2);
    return r;
  }();
  const ScreenCosines c = CosinesOf(k);
  for (int m = ClosedPowers + 1; m <= MaxPower; ++m) {
    double sum = 0;
    for (int j = 0; j < 5; ++j) sum += c.Weight[j] * CosineTail(m, c.Angle[j], modes, rules[m]);
    tail.Sum[m] = sum;
  }
  tail.Modes = modes;
}

// The dimensionless well; Alpha NaN marks inputs out of the domain. The screen's closed
// sums are left to WithSums: a time whose Phi are kept needs none of them.
Kgs Prepare(const KgsSlugWell& w) {
  Kgs k;
  const double rw = w.ScreenRadius, rc = w.CasingRadius;
  if (!Positive(rw) || !Positive(rc) || !Positive(w.T) || !Positive(w.S)) return k;
  const SlugSkin& skin = w.Skin;
  if (!Positive(skin.ConductivityRatio) || !Positive(skin.StorageRatio) ||
      !(skin.RadiusRatio >= 1.0) || !std::isfinite(skin.RadiusRatio))
    return k;
  const double alpha = rw * rw * w.S / (rc * rc);
  if (!Positive(alpha)) return k;
  k.Kappa = skin.ConductivityRatio;
  k.Sigma = skin.StorageRatio;
  k.Xi = skin.RadiusRatio;
  // A skin of no thickness, or of the formation itself, is none.
  k.Skin = k.Xi > 1.0 && (k.Kappa != 1.0 || k.Sigma != 1.0);
  if (!k.Skin) k.Kappa = k.Sigma = k.Xi = 1.0;
  k.LogXi = std::log(k.Xi);
  const double b = w.Thickness;
  // With no thickness the screen is the whole aquifer; with one, a screen half set is bad.
  if (!std::isnan(b) && (!std::isnan(w.Screen.Top) || !std::isnan(w.Screen.Bottom))) {
    if (!Positive(b)) return k;
    const double top = w.Screen.Top, bottom = w.Screen.Bottom;
    if (!(top >= 0) || !(bottom > top) || !(bottom <= b)) return k;
    const double a = std::isnan(w.Anisotropy) ? 1.0 : w.Anisotropy;
    if (!Positive(a)) return k;
    k.Theta1 = Pi * top / b;
    k.Theta2 = Pi * bottom / b;
    k.RootA = Pi * rw * std::sqrt(a) / b;
    k.Partial = (top > 0 || bottom < b) && Positive(k.RootA) && k.Theta2 - k.Theta1 > 0;
  }
  k.Alpha = alpha;
  return k;
}

Kgs WithSums(Kgs k) {
  if (k.Partial) FormSums(k);
  return k;
}

// Phi_n: the head at the well face per unit flux, for A n^2 = w. Where every argument is
// within SmallArgument, the functions themselves from one ascending series each (as
// SlugHead.cpp does; 2e-12 relative at worst, and several times cheaper than the scaled forms
// there); otherwise the scaled forms, and where the skin zone is many decay lengths thick
// (E^2 below 1e-18) the formation beyond it no longer counts: (1/kappa) K0/(z K1) of the skin.
// The scaled K to 1e-10 (FastScaledBesselK), which the mode sum's own 3e-9 leaves unseen.
Complex ModeHead(const Kgs& k, double w, Complex alphaS) {
  constexpr double Small = SmallArgument * SmallArgument;
  const Complex z2w = Sqrt(w + alphaS);
  if (!k.Skin) {
    if (std::norm(z2w) <= Small) {
      const BesselIK01 f = SmallBesselIK(z2w, Log(0.5 * z2w));
      return Divide(f.K0, z2w * f.K1);
    }
    const ScaledBessel01 kw = FastScaledBesselK(z2w);
    return Divide(kw.Order0, z2w * kw.Order1);
  }
  const Complex z1w = Sqrt(w + alphaS * (k.Sigma / k.Kappa));
  const Complex z1s = k.Xi * z1w, z2s = k.Xi * z2w;
  // Flux continuity at rsk: kappa q1 against q2.
  const Complex m = Divide(k.Kappa * z1w, z2w);
  if (std::norm(z1s) <= Small && std::norm(z2s) <= Small) {
    const SmallBesselPair skin = SmallBesselIKPair(z1w, Log(0.5 * z1w), k.Xi, k.LogXi);
    const BesselIK01 &iw = skin.AtZ, &sk = skin.AtRatio;
    const BesselIK01 f = SmallBesselIK(z2s, Log(0.5 * z2w) + k.LogXi);
    const Complex ratio = Divide(f.K1, f.K0);
    const Complex g = Divide(m * sk.K1 - ratio * sk.K0, m * sk.I1 + ratio * sk.I0);
    return -Divide(g * iw.I0 + iw.K0, k.Kappa * z1w * (g * iw.I1 - iw.K1));
  }
  const bool smallWell = std::norm(z1w) <= Small;
  if (2 * (z1s - z1w).real() > 41.5) {
    if (smallWell) {
      const BesselIK01 iw = SmallBesselIK(z1w, Log(0.5 * z1w));
      return Divide(iw.K0, k.Kappa * z1w * iw.K1);
    }
    const ScaledBessel01 kw = FastScaledBesselK(z1w);
    return Divide(kw.Order0, k.Kappa * z1w * kw.Order1);
  }
  const ScaledBesselIK01 skinEdge = ScaledBesselIK(z1s);
  const ScaledBessel01 &is = skinEdge.I, &ks = skinEdge.K;
  const ScaledBessel01 k2 = FastScaledBesselK(z2s);
  const Complex ratio = Divide(k2.Order1, k2.Order0);
  const Complex g = Divide(m * ks.Order1 - ratio * ks.Order0, m * is.Order1 + ratio * is.Order0);
  if (smallWell) {
    // The well face in the series' range, the skin's edge or the formation beyond it not: the
    // unscaled G is e^(-2 z1s) times the scaled one.
    const BesselIK01 iw = SmallBesselIK(z1w, Log(0.5 * z1w));
    const Complex gt = std::exp(-2.0 * z1s) * g;
    return -Divide(gt * iw.I0 + iw.K0, k.Kappa * z1w * (gt * iw.I1 - iw.K1));
  }
  const ScaledBesselIK01 face = ScaledBesselIK(z1w);
  const ScaledBessel01 &iw = face.I, &kw = face.K;
  const Complex e2g = std::exp(-2.0 * (z1s - z1w)) * g;
  const Complex n = e2g * iw.Order0 + kw.Order0;
  const Complex d = e2g * iw.Order1 - kw.Order1;
  return -Divide(n, k.Kappa * z1w * d);
}

// The modes' weights w_n = (sin n theta2 - sin n theta1)^2 / n^2: modes n <= DirectModes
// one by one; past them, panels of modes a < n <= a e on which Phi_n, a smooth function of
// ln n (its nearest singularity, the branch point A n^2 = -alpha s, lies pi - arg s off the
// real axis in ln n^2), is interpolated at PanelNodes Chebyshev points. A panel's share of
// the sum is then sum_k W_k Phi(node_k), W_k = sum_n w_n l_k(ln n), which, like the panel's
// partial sums of the tail, do not depend on s: they are formed once per screen and kept.
// Interpolation error: rho^-16 with rho = d + sqrt(d^2 + 1) for a singularity d off the
// real axis (half-widths), 3e-9 at arg s = pi/2 where the contour weighs most, and where
// arg s is larger the contour's weight e^(Re p t) falls faster than rho^-16 grows.
constexpr int DirectModes = 24;
constexpr int PanelNodes = 16;
constexpr int MostPlannedModes = 1000000;

struct Panel {
  int Last = 0;                                     // the last mode of the panel
  std::array<double, PanelNodes> Node{}, Weight{};  // n at the nodes, W_k
  // sum_{n <= Last} w_n / n and w_n / n^2 (the tail's m = 3 and 4 less the closed sums).
  long double Cubes = 0, Fourths = 0;
  TailSums Tail;  // m >= 5 past Last
};

struct ModePlan {
  double Theta1 = NaN, Theta2 = NaN;
  std::array<double, DirectModes + 1> Direct{};
  long double Cubes = 0, Fourths = 0;
  TailSums Tail;  // m >= 5 past DirectModes
  std::vector<Panel> Panels;
};

double ModeWeight(const Kgs& k, int n) {
  const double sn = std::sin(n * k.Theta2) - std::sin(n * k.Theta1);
  return sn * sn / (static_cast<double>(n) * n);
}

void AddPanel(const Kgs& k, ModePlan& plan) {
  Panel p;
  const int first = plan.Panels.empty() ? DirectModes + 1 : plan.Panels.back().Last + 1;
  p.Last = static_cast<int>(std::ceil(first * std::numbers::e));
  p.Cubes = plan.Panels.empty() ? plan.Cubes : plan.Panels.back().Cubes;
  p.Fourths = plan.Panels.empty() ? plan.Fourths : plan.Panels.back().Fourths;
  const double from = std::log(static_cast<double>(first)), to = std::log(double(p.Last));
  const double middle = 0.5 * (from + to), half = 0.5 * (to - from);
  std::array<double, PanelNodes> tau{}, bary{};
  for (int j = 0; j < PanelNodes; ++j) {
    const double angle = (2 * j + 1) * Pi / (2 * PanelNodes);
    tau[j] = middle - half * std::cos(angle);
    p.Node[j] = std::exp(tau[j]);
    // Barycentric weights of Chebyshev points of the first kind (Berrut and Trefethen 2004).
    bary[j] = ((j % 2 == 0) ? 1 : -1) * std::sin(angle);
  }
  for (int n = first; n <= p.Last; ++n) {
    const double w = ModeWeight(k, n);
    p.Cubes += static_cast<long double>(w) / n;
    p.Fourths += static_cast<long double>(w) / (static_cast<double>(n) * n);
    const double t = std::log(static_cast<double>(n));
    std::array<double, PanelNodes> terms{};
    double total = 0;
    int exact = -1;
    for (int j = 0; j < PanelNodes && exact < 0; ++j) {
      if (t == tau[j]) exact = j;
      terms[j] = bary[j] / (t - tau[j]);
      total += terms[j];
    }
    if (exact >= 0) {
      p.Weight[exact] += w;
      continue;
    }
    for (int j = 0; j < PanelNodes; ++j) p.Weight[j] += w * terms[j] / total;
  }
  FormTailSums(k, p.Last, p.Tail);
  plan.Panels.push_back(p);
}

// The plan of k's screen with panels to at least modes (or to MostPlannedModes), kept
// per thread for the last screen asked for: a curve, and a fit of T, S or the skin, ask for
// one screen many times over.
const ModePlan& PlanFor(const Kgs& k, int modes) {
  // A few screens: the wells of a joint fit take turns.
  thread_local std::array<ModePlan, 4> plans;
  thread_local int next = 0;
  ModePlan* found = nullptr;
  for (ModePlan& candidate : plans)
    if (candidate.Theta1 == k.Theta1 && candidate.Theta2 == k.Theta2) found = &candidate;
  if (found == nullptr) {
    found = &plans[next];
    next = (next + 1) % static_cast<int>(plans.size());
    ModePlan& plan = *found;
    plan = ModePlan{};
    plan.Theta1 = k.Theta1;
    plan.Theta2 = k.Theta2;
    for (int n = 1; n <= DirectModes; ++n) {
      const double w = ModeWeight(k, n);
      plan.Direct[n] = w;
      plan.Cubes += static_cast<long double>(w) / n;
      plan.Fourths += static_cast<long double>(w) / (static_cast<double>(n) * n);
    }
    FormTailSums(k, DirectModes, plan.Tail);
  }
  ModePlan& plan = *found;
  while ((plan.Panels.empty() ? DirectModes : plan.Panels.back().Last) < modes &&
         (plan.Panels.empty() || plan.Panels.back().Last < MostPlannedModes))
    AddPanel(k, plan);
  return plan;
}

// The modes summed at every u, N at the least y, as points (w = A n^2, c): the direct modes
// with their weights and the nodes of the panels with theirs, in order of w; and the same
// points in groups of GroupPoints for the sums below.
constexpr int GroupPoints = 4;

struct BasePoint {
  double W, C;
};

int BaseModes(const Kgs& k) {
  double y = ModeArgument;
  if (k.Skin) y = std::max(y, SkinDecay / (k.Xi - 1.0));
  const double wanted = std::ceil(y / k.RootA);
  return wanted < MostPlannedModes ? static_cast<int>(wanted) : MostPlannedModes;
}

// Mode n's Phi_n is analytic in u = alpha s off the cut u <= -c A n^2, c = min(1, kappa /
// sigma) (the two zones' decay; the transform's singularities are those of the diffusion's
// spectrum), and so are the groups of points from g on, the least of which is w0, off u <=
// -L, L = c w0. The map zeta = (r - 1)/(r + 1) = (u/L) / (1 + r)^2, r = sqrt(1 + u/L),
// takes that cut plane onto the unit disk (u = 0 to zeta = 0, the cut to its rim, infinity,
// where the modes fall as u^-1/2, to zeta = 1), so their sum is a Taylor series in zeta,
// whose coefficients fall as 1/k once k is large (Phi_n has a logarithm at the cut's end).
// The coefficients come from the values at TaylorTerms points of the circle |zeta| =
// TaylorShare (the trapezoidal rule of Cauchy's integral), and the series is summed for
// |zeta| <= TaylorShare: aliasing and truncation cost about TaylorShare^TaylorTerms (4e-15).
// |zeta| <= 1/2 holds for |u| up to 8 L on the real axis and 4.4 L at arg u = pi/2, so the
// series replaces every mode of the groups from g on at a node with u in that range: at late
// times nearly every mode. The suffix from g is its group plus the suffix from g + 1, whose
// series holds on g's circle (|zeta| falls as L grows); each is formed, from the last group
// down, when a node first needs it, the same whenever it is.
constexpr int TaylorTerms = 48;
constexpr double TaylorShare = 0.5;
static_assert(TaylorTerms % 2 == 0);

Complex ZetaOf(Complex u, double scale) {
  const Complex e = u / scale;
  const Complex r = Sqrt(1.0 + e);
  return e / ((1.0 + r) * (1.0 + r));
}

// Where |u| is large instead, the groups below it: at one u, Phi as a function of w = A n^2
// is analytic off the cuts w <= -u and w <= -u sigma/kappa, so the points in [0, W] with W
// <= |u| c' / PrefixRatio, c' = min(1, sigma / kappa), are interpolated at PrefixNodes
// Chebyshev points of [0, W]: the singularity lies outside the Bernstein ellipse of rho =
// 2R - 1 + sqrt((2R - 1)^2 - 1) (R = PrefixRatio, the worst case a cut's end on the real
// axis beyond W), 9.9 for R = 3, and rho^-12 is 1e-12 (measured on the contour's nodes,
// 3e-15). The weights sum_i c_i l_k(w_i), like the panels', depend on the well alone.
constexpr int PrefixNodes = 12;
constexpr double PrefixRatio = 3.0;

struct PrefixRule {
  double From = std::numeric_limits<double>::infinity();  // the least |u|
  std::array<double, PrefixNodes> Node{}, Weight{};
};

// The rule of the first count points on [0, top], and of the screen's mode n = 0 at w = 0
// with weight origin.
PrefixRule MakePrefix(const std::vector<BasePoint>& points, std::size_t count, double top,
                      double origin) {
  PrefixRule r;
  std::array<double, PrefixNodes> bary{};
  for (int j = 0; j < PrefixNodes; ++j) {
    const double angle = (2 * j + 1) * Pi / (2 * PrefixNodes);
    r.Node[j] = 0.5 * top * (1 - std::cos(angle));
    bary[j] = ((j % 2 == 0) ? 1 : -1) * std::sin(angle);
  }
  const auto add = [&](double w, double c) {
    std::array<double, PrefixNodes> terms{};
    double total = 0;
    for (int j = 0; j < PrefixNodes; ++j) {
      if (w == r.Node[j]) {
        r.Weight[j] += c;
        return;
      }
      terms[j] = bary[j] / (w - r.Node[j]);
      total += terms[j];
    }
    for (int j = 0; j < PrefixNodes; ++j) r.Weight[j] += c * terms[j] / total;
  };
  add(0.0, origin);
  for (std::size_t i = 0; i < count; ++i) add(points[i].W, points[i].C);
  return r;
}

// A series' coefficients, real for sums real on the real axis.
using Coefficients = std::array<double, TaylorTerms>;

struct GroupSeries {
  double Kappa = NaN, Sigma = NaN, Xi = NaN, RootA = NaN, Theta1 = NaN, Theta2 = NaN;
  int BaseModes = 0;
  int BasePanels = 0;  // the panels among the points
  std::vector<BasePoint> Points;
  int Groups = 0;
  int Formed = 0;             // Suffix[g] formed for g >= Formed
  std::vector<double> Scale;  // L_g
  // The series of the groups h >= g in zeta_g / TaylorShare.
  std::vector<Coefficients> Suffix;
  // The groups before g at the prefix points (Prefix[g], g >= 1), and the |u| from which
  // each holds.
  std::vector<PrefixRule> Prefix;
  // Each panel past the base (those a larger |u| needs) on a series of its own, L from its
  // least node, formed when a node first needs it.
  struct PanelSeries {
    bool Formed = false;
    Coefficients C{};
  };
  std::vector<PanelSeries> Extra;
};

// The points of group g, summed at alphaS.
Complex GroupHead(const Kgs& k, const GroupSeries& s, int g, Complex alphaS) {
  const std::size_t from = static_cast<std::size_t>(g) * GroupPoints;
  const std::size_t to = std::min(from + GroupPoints, s.Points.size());
  Complex sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += s.Points[i].C * ModeHead(k, s.Points[i].W, alphaS);
  return sum;
}

GroupSeries& SeriesFor(const Kgs& k) {
  thread_local std::array<GroupSeries, 4> kept;
  thread_local int next = 0;
  for (GroupSeries& s : kept)
    if (s.Kappa == k.Kappa && s.Sigma == k.Sigma && s.Xi == k.Xi && s.RootA == k.RootA &&
        s.Theta1 == k.Theta1 && s.Theta2 == k.Theta2)
      return s;
  GroupSeries& s = kept[next];
  next = (next + 1) % static_cast<int>(kept.size());
  s = GroupSeries{};
  s.Kappa = k.Kappa;
  s.Sigma = k.Sigma;
  s.Xi = k.Xi;
  s.RootA = k.RootA;
  s.Theta1 = k.Theta1;
  s.Theta2 = k.Theta2;
  s.BaseModes = BaseModes(k);
  const ModePlan& plan = PlanFor(k, s.BaseModes);
  const double a = k.RootA * k.RootA;
  for (int n = 1; n <= DirectModes; ++n) s.Points.push_back({a * n * n, plan.Direct[n]});
  int last = DirectModes;
  while (last < s.BaseModes && s.BasePanels < static_cast<int>(plan.Panels.size())) {
    const Panel& p = plan.Panels[s.BasePanels++];
    for (int j = 0; j < PanelNodes; ++j)
      s.Points.push_back({a * p.Node[j] * p.Node[j], p.Weight[j]});
    last = p.Last;
  }
  const int count = static_cast<int>(s.Points.size());
  s.Groups = (count + GroupPoints - 1) / GroupPoints;
  const double c = k.Skin ? std::min(1.0, k.Kappa / k.Sigma) : 1.0;
  const double spread = k.Skin ? std::min(1.0, k.Sigma / k.Kappa) : 1.0;
  s.Prefix.assign(s.Groups + 1, PrefixRule{});
  for (int g = 0; g < s.Groups; ++g) {
    s.Scale.push_back(c * s.Points[g * GroupPoints].W);
    const int end = std::min(count, (g + 1) * GroupPoints);
    const double top = s.Points[end - 1].W;
    const double dtheta = k.Theta2 - k.Theta1;
    s.Prefix[g + 1] = MakePrefix(s.Points, end, top, 0.5 * dtheta * dtheta);
    s.Prefix[g + 1].From = PrefixRatio * top / spread;
  }
  s.Suffix.assign(s.Groups + 1, {});
  s.Formed = s.Groups;
  return s;
}

// A series in zeta / TaylorShare at zeta.
Complex SumSeries(const Coefficients& c, Complex zeta) {
  const Complex v = zeta / TaylorShare;
  Complex sum = c[TaylorTerms - 1];
  for (int j = TaylorTerms - 2; j >= 0; --j) sum = sum * v + c[j];
  return sum;
}

// The points of the circle |zeta| = TaylorShare, and u there for L = 1.
struct SeriesCircle {
  std::array<Complex, TaylorTerms> Root, U;
};
const SeriesCircle& Circle() {
  static const SeriesCircle c = [] {
    SeriesCircle r;
    for (int m = 0; m < TaylorTerms; ++m) {
      r.Root[m] = std::polar(1.0, TwoPi * m / TaylorTerms);
      // u = L 4 zeta / (1 - zeta)^2.
      const Complex zeta = TaylorShare * r.Root[m];
      r.U[m] = 4.0 * zeta / ((1.0 - zeta) * (1.0 - zeta));
    }
    return r;
  }();
  return c;
}

// The coefficients from the values on the circle (the discrete Fourier transform) of a sum
// real on the real axis: the values on the lower half are the mirror of those on the upper
// (values[m] for m <= TaylorTerms / 2 alone are read, values[0] and values[TaylorTerms / 2]
// real), and the coefficients real.
Coefficients SeriesOf(const std::array<Complex, TaylorTerms>& values) {
  const SeriesCircle& circle = Circle();
  constexpr int Half = TaylorTerms / 2;
  Coefficients c{};
  for (int j = 0; j < TaylorTerms; ++j) {
    double coefficient = values[0].real() + (j % 2 == 0 ? 1 : -1) * values[Half].real();
    double pairs = 0;
    for (int m = 1; m < Half; ++m) {
      const Complex root = circle.Root[(j * m) % TaylorTerms];
      pairs += values[m].real() * root.real() + values[m].imag() * root.imag();
    }
    c[j] = (coefficient + 2 * pairs) / TaylorTerms;
  }
  return c;
}

// The suffix from g at u, where |zeta_g| <= TaylorShare.
Complex SumSuffix(const GroupSeries& s, int g, Complex u) {
  return SumSeries(s.Suffix[g], ZetaOf(u, s.Scale[g]));
}

// The series of the groups from g on, formed down to g if not yet.
void FormSuffix(const Kgs& k, GroupSeries& s, int g) {
  if (g >= s.Formed) return;
  const SeriesCircle& circle = Circle();
  for (int h = s.Formed - 1; h >= g; --h) {
    std::array<Complex, TaylorTerms> values{};
    // The sum is real on the real axis: the lower half of the circle is the upper's mirror.
    for (int m = 0; m <= TaylorTerms / 2; ++m) {
      const Complex u = s.Scale[h] * circle.U[m];
      values[m] = GroupHead(k, s, h, u);
      if (h + 1 < s.Groups) {
        if (std::norm(ZetaOf(u, s.Scale[h + 1])) <= TaylorShare * TaylorShare) {
          values[m] += SumSuffix(s, h + 1, u);
        } else {
          for (int above = h + 1; above < s.Groups; ++above) values[m] += GroupHead(k, s, above, u);
        }
      }
    }
    s.Suffix[h] = SeriesOf(values);
  }
  s.Formed = g;
}

// A panel's nodes summed at alphaS.
Complex PanelHead(const Kgs& k, const Panel& p, Complex alphaS) {
  const double a = k.RootA * k.RootA;
  Complex sum = 0;
  for (int j = 0; j < PanelNodes; ++j)
    sum += p.Weight[j] * ModeHead(k, a * p.Node[j] * p.Node[j], alphaS);
  return sum;
}

// Panel i past the base at alphaS: from its series where that holds.
Complex ExtraPanelHead(const Kgs& k, GroupSeries* s, const Panel& p, int i, Complex alphaS) {
  if (s == nullptr) return PanelHead(k, p, alphaS);
  const double c = k.Skin ? std::min(1.0, k.Kappa / k.Sigma) : 1.0;
  const double scale = c * k.RootA * k.RootA * p.Node[0] * p.Node[0];
  const Complex zeta = ZetaOf(alphaS, scale);
  if (!(std::norm(zeta) <= TaylorShare * TaylorShare)) return PanelHead(k, p, alphaS);
  const std::size_t index = static_cast<std::size_t>(i - s->BasePanels);
  if (s->Extra.size() <= index) s->Extra.resize(index + 1);
  GroupSeries::PanelSeries& e = s->Extra[index];
  if (!e.Formed) {
    const SeriesCircle& circle = Circle();
    std::array<Complex, TaylorTerms> values{};
    for (int m = 0; m <= TaylorTerms / 2; ++m) values[m] = PanelHead(k, p, scale * circle.U[m]);
    e.C = SeriesOf(values);
    e.Formed = true;
  }
  return SumSeries(e.C, zeta);
}

// Phi of the screen at alphaS = alpha s, s the Laplace variable of beta: the aquifer's
// storativity and the time enter only through that product. With modeScale 1, the base
// points from the groups' series and prefixes where |alpha s| lets them hold.
Complex ScreenHead(const Kgs& k, Complex alphaS, double modeScale = 1.0) {
  if (!k.Partial) return ModeHead(k, 0.0, alphaS);
  // Phi_0, unless a prefix has it.
  bool withHead0 = true;
  static const std::array<double, MaxPower> q = RatioExpansion();
  const Complex lambda2 = alphaS * (k.Sigma / k.Kappa) / (k.RootA * k.RootA);
  double y =
      std::max(ModeArgument, ExpansionRatio * std::sqrt(std::sqrt(std::norm(lambda2))) * k.RootA);
  if (k.Skin) y = std::max(y, SkinDecay / (k.Xi - 1.0));
  const double wanted = std::ceil(modeScale * y / k.RootA);
  const int needed = wanted < MostPlannedModes ? static_cast<int>(wanted) : MostPlannedModes;
  Complex direct = 0;
  // The panels already in direct.
  int done = 0;
  GroupSeries* kept = nullptr;
  if (modeScale == 1.0) {
    GroupSeries& series = SeriesFor(k);
    kept = &series;
    // Groups first on are in the series, those before prefix in the prefix's rule.
    int first = series.Groups, prefix = 0;
    // |zeta_g| falls as g grows: the first group whose series holds, by bisection.
    for (int low = 0; low < first;) {
      const int middle = (low + first) / 2;
      if (std::norm(ZetaOf(alphaS, series.Scale[middle])) <= TaylorShare * TaylorShare)
        first = middle;
      else low = middle + 1;
    }
    if (first < series.Groups) {
      FormSuffix(k, series, first);
      direct = SumSuffix(series, first, alphaS);
    }
    const double modulus = std::sqrt(std::norm(alphaS));
    while (prefix < first && modulus >= series.Prefix[prefix + 1].From) ++prefix;
    if (prefix > 0) {
      withHead0 = false;
      const PrefixRule& rule = series.Prefix[prefix];
      for (int j = 0; j < PrefixNodes; ++j)
        direct += rule.Weight[j] * ModeHead(k, rule.Node[j], alphaS);
    }
    for (int g = prefix; g < first; ++g) direct += GroupHead(k, series, g, alphaS);
    done = series.BasePanels;
  } else {
    const double a = k.RootA * k.RootA;
    const ModePlan& plan = PlanFor(k, DirectModes);
    for (int n = 1; n <= DirectModes; ++n)
      direct += plan.Direct[n] * ModeHead(k, a * n * n, alphaS);
  }
  const ModePlan& plan = PlanFor(k, needed);
  long double cubes = plan.Cubes, fourths = plan.Fourths;
  const TailSums* rest = &plan.Tail;
  int last = DirectModes;
  for (int i = 0; i < static_cast<int>(plan.Panels.size()) && last < needed; ++i) {
    const Panel& p = plan.Panels[i];
    if (i >= done) direct += ExtraPanelHead(k, kept, p, i, alphaS);
    cubes = p.Cubes;
    fourths = p.Fourths;
    rest = &p.Tail;
    last = p.Last;
  }
  // Past the cap the expansion is not valid at N: its leading term alone keeps the tail
  // finite and of the right sign.
  const int highest = last < needed ? 3 : MaxPower;
  // The modes past N: (1/kappa) sum_j q_(j-1) z1^-j, z1^-j = (sqrt(A) n)^-j (1 + lambda^2/n^2)
  // ^(-j/2) expanded in lambda^2 / n^2.
  Complex tail = 0;
  double rootPower = 1;  // sqrt(A)^-j
  for (int j = 1; j + 2 <= highest; ++j) {
    rootPower /= k.RootA;
    double binomial = 1;
    Complex lambdaPower = 1;
    for (int i = 0; j + 2 * i + 2 <= highest; ++i) {
      const int m = j + 2 * i + 2;
      const double sum = m == 3   ? static_cast<double>(k.FullSums[3] - cubes)
                         : m == 4 ? static_cast<double>(k.FullSums[4] - fourths)
                                  : rest->Sum[m];
      tail += q[j - 1] * rootPower * binomial * lambdaPower * sum;
      binomial *= (-0.5 * j - i) / (i + 1.0);
      lambdaPower *= lambda2;
    }
  }
  const double dtheta = k.Theta2 - k.Theta1;
  const Complex head0 = withHead0 ? ModeHead(k, 0.0, alphaS) : Complex(0.0);
  return head0 + (2.0 / (dtheta * dtheta)) * (direct + tail / k.Kappa);
}

Complex BetaTransform(const Kgs& k, Complex s, double modeScale = 1.0) {
  const Complex phi = ScreenHead(k, k.Alpha * s, modeScale);
  return phi / (s * phi + 2.0);
}

// The inversion. With tau = beta / alpha = T t / (rw^2 S) and u = alpha s, the transform of
// H/H0 in tau is G(u) = Phi(u) / (u Phi(u) + 2 alpha), in which Phi depends on the well's
// geometry and skin alone. The fixed Talbot contour (Abate and Valko 2004, eq. 34 and 35,
// rt = 2M/5) is laid for the rung tau0 = Rung^k nearest tau instead of tau itself, so that
// every time of a curve on one rung, and every T and S a fit tries, shares the same nodes
// u_j = node_j / tau0 and so the same Phi(u_j), which are kept per thread. At tau/tau0 = x
// the sum is (r/M) sum_j Re[e^(x node_j) (1 + i sigma_j) G(u_j)]; away from x = 1 the
// factor e^(x rt) amplifies the transform's own rounding and interpolation noise, which
// the rung's width Rung = 1.35 keeps within 3e-11 of the contour laid at tau itself
// (measured over tau 1e-3 to 1e4 with alpha 1e-7 to 0.1, skin and partial screens).
constexpr int LadderPoints = 24;
constexpr double Rung = 1.35;

struct LadderContour {
  std::vector<Complex> Node;  // tau0 u_j
  std::vector<double> Sigma;  // sigma_j: dp/dtheta = i r (1 + i sigma_j)
};

const LadderContour& Ladder() {
  static const LadderContour c = [] {
    LadderContour l;
    const double m = LadderPoints, rt = 2.0 * m / 5.0;
    l.Node.push_back({rt, 0.0});
    l.Sigma.push_back(0.0);
    // Nodes whose factor stays below 1e-15 M even at the rung's lowest x add less than
    // 1e-15 of H: past them the factor only falls.
    const double lowest = 1.0 / std::sqrt(Rung);
    for (int j = 1; j < LadderPoints; ++j) {
      const double theta = j * Pi / m, cot = 1.0 / std::tan(theta);
      const Complex node(rt * theta * cot, rt * theta);
      const double sigma = theta + (theta * cot - 1.0) * cot;
      if (std::abs(std::exp(lowest * node) * Complex(1.0, sigma)) < 1e-15 * m) break;
      l.Node.push_back(node);
      l.Sigma.push_back(sigma);
    }
    return l;
  }();
  return c;
}

// Phi at one rung's nodes for one well, keyed by everything Phi depends on; a value is the
// same whether it was kept or formed anew, so results do not depend on the order of calls.
struct RungHeads {
  double Kappa = NaN, Sigma = NaN, Xi = NaN, RootA = NaN, Theta1 = NaN, Theta2 = NaN;
  bool Partial = false;
  int Index = 0;
  std::array<Complex, LadderPoints> Phi{};
};

const RungHeads& HeadsOn(const Kgs& k, int index, double tau0) {
  // Enough rungs for a curve over several decades and a fit's trial T and S.
  thread_local std::array<RungHeads, 96> kept;
  thread_local int next = 0;
  for (const RungHeads& h : kept)
    if (h.Index == index && h.Kappa == k.Kappa && h.Sigma == k.Sigma && h.Xi == k.Xi &&
        h.RootA == k.RootA && h.Theta1 == k.Theta1 && h.Theta2 == k.Theta2 &&
        h.Partial == k.Partial)
      return h;
  RungHeads& h = kept[next];
  next = (next + 1) % static_cast<int>(kept.size());
  h.Kappa = k.Kappa;
  h.Sigma = k.Sigma;
  h.Xi = k.Xi;
  h.RootA = k.RootA;
  h.Theta1 = k.Theta1;
  h.Theta2 = k.Theta2;
  h.Partial = k.Partial;
  h.Index = index;
  const LadderContour& c = Ladder();
  const Kgs full = WithSums(k);
  for (std::size_t j = 0; j < c.Node.size(); ++j) h.Phi[j] = ScreenHead(full, c.Node[j] / tau0);
  return h;
}

// Where every rung's tau0 and nodes are well within range.
bool OnLadder(double tau) { return tau > 1e-290 && tau < 1e290; }

// The inverse at tau of G, or with derivative set of u G(u) - 1 (the transform of dH/dtau).
double InvertOnLadder(const Kgs& k, double tau, bool derivative) {
  if (!(tau > 0) || !std::isfinite(tau)) return NaN;
  // |ln tau| < 746 for finite positive doubles: the index is well within int.
  const int index = static_cast<int>(std::lround(std::log(tau) / std::log(Rung)));
  const double tau0 = std::exp(index * std::log(Rung));
  if (!(tau0 > 0) || !std::isfinite(tau0)) return NaN;
  const RungHeads& heads = HeadsOn(k, index, tau0);
  const LadderContour& c = Ladder();
  const double x = tau / tau0;
  double sum = 0;
  for (std::size_t j = 0; j < c.Node.size(); ++j) {
    const Complex u = c.Node[j] / tau0, phi = heads.Phi[j];
    Complex g = phi / (u * phi + 2.0 * k.Alpha);
    if (derivative) g = u * g - 1.0;
    const Complex term = std::exp(x * c.Node[j]) * Complex(1.0, c.Sigma[j]) * g;
    sum += j == 0 ? 0.5 * term.real() : term.real();
  }
  const double m = LadderPoints, r = 2.0 * m / (5.0 * tau0);
  return r / m * sum;
}

}  // namespace

std::complex<double> KgsSlugTransform(const KgsSlugWell& well, std::complex<double> p,
                                      double modeScale) {
  const Kgs k = WithSums(Prepare(well));
  if (std::isnan(k.Alpha) || !(modeScale > 0) || !std::isfinite(modeScale)) return NaN;
  // beta = T t / rc^2: the transform in t is rc^2/T that in beta at s = p rc^2 / T.
  const double scale = well.CasingRadius * well.CasingRadius / well.T;
  if (!Positive(scale)) return NaN;
  return scale * BetaTransform(k, p * scale, modeScale);
}

double KgsSlugHead(const KgsSlugWell& well, double t) {
  const Kgs k = Prepare(well);
  if (std::isnan(k.Alpha)) return NaN;
  const double beta = well.T * t / (well.CasingRadius * well.CasingRadius);
  if (beta == 0) return 1.0;
  if (!(beta > 0) || !std::isfinite(beta)) return NaN;
  const double tau = beta / k.Alpha;
  // Past the ladder's range (a rung there could overflow), the contour laid at beta itself.
  if (!OnLadder(tau)) {
    const Kgs full = WithSums(k);
    return laplace::InverseLaplace([&](Complex s) { return BetaTransform(full, s); }, beta);
  }
  return InvertOnLadder(k, tau, false);
}

double KgsSlugLogDerivative(const KgsSlugWell& well, double t) {
  const Kgs k = Prepare(well);
  if (std::isnan(k.Alpha)) return NaN;
  const double beta = well.T * t / (well.CasingRadius * well.CasingRadius);
  if (!(beta > 0) || !std::isfinite(beta)) return NaN;
  const double tau = beta / k.Alpha;
  if (!OnLadder(tau)) {
    const Kgs full = WithSums(k);
    return beta * laplace::InverseLaplace(
                      [&](Complex s) { return s * BetaTransform(full, s) - 1.0; }, beta);
  }
  return tau * InvertOnLadder(k, tau, true);
}

}  // namespace kelmo::solutions
