#include "fit/FitStatistics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>

namespace kelmo::fit {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Quiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

}  // namespace

double StudentT95(int dof) {
  if (dof < 1) return NaN;
  // The quantile costs about as much as a small fit: each is computed once and kept. Fits
  // may run on several threads; two that compute the same entry store the same value.
  constexpr int Kept = 1000;
  // 0 stands for not yet known: no quantile is 0.
  static std::array<std::atomic<double>, Kept + 1> known{};
  if (dof <= Kept) {
    const double kept = known[dof].load(std::memory_order_relaxed);
    if (kept > 0) return kept;
  }
  const boost::math::students_t_distribution<double, Quiet> t(dof);
  const double q = boost::math::quantile(t, 0.975);
  if (dof <= Kept) known[dof].store(q, std::memory_order_relaxed);
  return q;
}

std::optional<Interval> ConfidenceInterval95(double value, double xStdError, bool logSpace,
                                             int dof) {
  const double t = StudentT95(dof);
  if (!std::isfinite(t) || !std::isfinite(value) || !std::isfinite(xStdError) || xStdError < 0)
    return std::nullopt;
  if (!logSpace) return Interval{value - t * xStdError, value + t * xStdError};
  if (!(value > 0)) return std::nullopt;
  const Interval interval{value * std::exp(-t * xStdError), value * std::exp(t * xStdError)};
  if (!std::isfinite(interval.High)) return std::nullopt;
  return interval;
}

std::vector<double> Correlations(const std::vector<double>& covariance, int p) {
  std::vector<double> r(static_cast<std::size_t>(p) * p, NaN);
  if (p < 0 || covariance.size() != r.size()) return r;
  const auto at = [&](int i, int j) { return covariance[static_cast<std::size_t>(i) * p + j]; };
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) {
      const double vi = at(i, i), vj = at(j, j);
      if (i == j) r[static_cast<std::size_t>(i) * p + j] = vi > 0 ? 1.0 : NaN;
      else if (vi > 0 && vj > 0)
        r[static_cast<std::size_t>(i) * p + j] =
            std::clamp(at(i, j) / (std::sqrt(vi) * std::sqrt(vj)), -1.0, 1.0);
    }
  return r;
}

ResidualStatistics ComputeResidualStatistics(const std::vector<Residual>& residuals) {
  ResidualStatistics stats;
  if (residuals.empty()) {
    stats.DurbinWatson = NaN;
    return stats;
  }
  const auto largest = std::max_element(
      residuals.begin(), residuals.end(),
      [](const Residual& a, const Residual& b) { return std::abs(a.Value) < std::abs(b.Value); });
  stats.LargestAbs = largest->Value;
  stats.TimeOfLargest = largest->Time;
  const double scale = std::abs(largest->Value);
  if (!(scale > 0) || !std::isfinite(scale)) {
    stats.Mean = scale > 0 ? NaN : 0.0;
    stats.DurbinWatson = NaN;
    return stats;
  }
  // In units of the largest residual: every term is at most 1 (a difference at most 2).
  double sum = 0.0, squares = 0.0, differences = 0.0;
  int pairs = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    const double e = residuals[i].Value / scale;
    sum += e;
    squares += e * e;
    if (i > 0 && residuals[i - 1].Well == residuals[i].Well) {
      const double d = e - residuals[i - 1].Value / scale;
      differences += d * d;
      ++pairs;
    }
  }
  stats.Mean = sum / static_cast<double>(residuals.size()) * scale;
  stats.DurbinWatson = pairs > 0 ? differences / squares : NaN;
  return stats;
}

double Aicc(int n, int p, double ssr) {
  const int k = p + 1;
  if (n <= k + 1 || !(ssr > 0) || !std::isfinite(ssr)) return NaN;
  const double dn = n, dk = k;
  return dn * std::log(ssr / dn) + 2 * dk + 2 * dk * (dk + 1) / (dn - dk - 1);
}

ValueWithError AquitardResistance(double leakageFactor, double transmissivity, double varLnB,
                                  double varLnT, double covLnBLnT) {
  // c = B^2/T: the ratio of B/T and of B, so that no square of a large B overflows first.
  const double c = leakageFactor / transmissivity * leakageFactor;
  const double varLnC = 4 * varLnB + varLnT - 4 * covLnBLnT;
  return {c, varLnC >= 0 ? c * std::sqrt(varLnC) : NaN};
}

}  // namespace kelmo::fit
