#pragma once
// What a reviewer asks of a least-squares fit beyond its values and standard errors:
// confidence intervals, correlations, the residuals' mean, largest value and runs, a
// criterion to rank models fitted to the same points, and the leaky aquitard's
// resistance. Pure functions of what the fit leaves at its minimum.

#include <optional>
#include <vector>

namespace kelmo::fit {

// The two-sided 95 % quantile of Student's t with dof degrees of freedom (2.228 for 10);
// NaN for dof < 1.
double StudentT95(int dof);

struct Interval {
  double Low;
  double High;
};

// The 95 % interval of a value fitted as x = ln p (logSpace) or as p itself, whose x has
// the standard error xStdError, with dof = n - p degrees of freedom. In log space it is
// exp(x -+ t se): asymmetric about the value and positive.
std::optional<Interval> ConfidenceInterval95(double value, double xStdError, bool logSpace,
                                             int dof);

// The correlation matrix of a covariance matrix (row-major, size p x p): cov_ij /
// sqrt(cov_ii cov_jj); NaN off the diagonal where a variance is not positive.
std::vector<double> Correlations(const std::vector<double>& covariance, int p);

struct Residual {
  double Time;   // days
  double Value;  // observed - model, m
  int Well = 0;  // runs are counted within one well
};

struct ResidualStatistics {
  double Mean = 0.0;           // m
  double LargestAbs = 0.0;     // m, with its sign
  double TimeOfLargest = 0.0;  // days
  // Durbin-Watson: sum of squared differences of successive residuals of a well over the
  // sum of squares; about 2 for independent residuals, towards 0 when they run in long
  // stretches of one sign (a model that does not follow the data), towards 4 when they
  // alternate. NaN for fewer than two residuals in every well or all residuals zero.
  double DurbinWatson = 0.0;
};

// The statistics of residuals given in time order within each well. Sums are scaled by
// the largest residual, so that no finite residuals overflow.
ResidualStatistics ComputeResidualStatistics(const std::vector<Residual>& residuals);

// The small-sample Akaike criterion of a least-squares fit of n points with p free
// parameters and sum of squares ssr: n ln(ssr/n) + 2k + 2k(k + 1)/(n - k - 1), k = p + 1
// counting the residual variance; the lower the better among fits to the same points.
// NaN where n <= k + 1 or ssr is not positive.
double Aicc(int n, int p, double ssr);

struct ValueWithError {
  double Value;
  double StdError;
};

// The hydraulic resistance of the aquitard of a leaky aquifer, c = B^2/T (days), from the
// leakage factor B (m) and transmissivity T (m2/day), with its standard error by the delta
// method from the covariance of (ln B, ln T): var ln c = 4 var ln B + var ln T
// - 4 cov(ln B, ln T), se c = c sqrt(var ln c).
ValueWithError AquitardResistance(double leakageFactor, double transmissivity, double varLnB,
                                  double varLnT, double covLnBLnT);

}  // namespace kelmo::fit
