// Strip and semibounded-strip aquifers by the method of images (Ferris et al.).
// Image n on one side lies n*Width across the strip, d_n = sqrt((n*Width)^2 + r^2) from the
// point; the other side mirrors it, so one side is summed and doubled. Barrier strip: every
// image pumps Q. Semibounded strip: image n pumps Q*c^n, c = (1 - T2/T)/(T2/T + 1), carried
// from image to image by one multiplication.
//
// Stopping rule, tested after each term is added: |sum|/10000 > |term| or 0.0001 > |term|.
// W(u) is exactly 0 above u = 80, so with positive S, T and t the series ends at the latest
// at the first image with d_n^2*S/(4*T*t) > 80. Two further bounds keep every input finite
// in time: a term or a sum that is not finite ends the series with the finite sum reached
// so far (a NaN term would never satisfy the rule, an infinite sum would never leave it),
// and the series ends after 32767 images, the range of a 16-bit signed image counter,
// again keeping its sum. Only parameters far outside hydraulic use reach either bound
// (S = 0 already ends near 10000 images); stopping with the partial sum keeps the curve
// continuous rather than losing the point.
// T = 0 or t = 0, and T2 = -T for the semibounded strip, give NaN ("no drawdown").

#include "solutions/StripDrawdown.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "solutions/SemiboundedDrawdown.h"
#include "solutions/TheisDrawdown.h"

namespace kelmo::solutions {

ImageSeries StripImageSum(double r, double S, double T, double t, double Q, double Width, double T2,
                          model::SolutionType solution, const ImageProgress& progress) {
  ImageSeries series;
  double imageDischarge = Q;
  for (int n = 1;; ++n) {
    const double across = n * Width;
    const double distance = std::sqrt(across * across + r * r);
    double term;
    if (solution == model::SemiboundedStrip) {
      imageDischarge = ImageDischarge(imageDischarge, T, T2);
      term = TheisDrawdown(distance, S, T, t, imageDischarge);
    } else {
      term = TheisDrawdown(distance, S, T, t, Q);
    }
    if (!std::isfinite(term)) break;
    const double sum = series.Sum + term;
    if (!std::isfinite(sum)) break;
    series.Sum = sum;
    series.Images = n;
    if (n % 500 == 0 && progress) progress(n);
    if (std::fabs(series.Sum) / 10000.0 > std::fabs(term) || 0.0001 > std::fabs(term)) break;
    if (n == MaxStripImages) break;
  }
  return series;
}

double StripDrawdown(double r, double S, double T, double t, double Q, double Width, double T2,
                     model::SolutionType solution, const ImageProgress& progress) {
  constexpr double NoDrawdown = std::numeric_limits<double>::quiet_NaN();
  if (T == 0.0 || t == 0.0) return NoDrawdown;
  if (solution == model::SemiboundedStrip && !HasImageCoefficient(T, T2)) return NoDrawdown;
  const double wellDrawdown = TheisDrawdown(r, S, T, t, Q);
  const ImageSeries images = StripImageSum(r, S, T, t, Q, Width, T2, solution, progress);
  return wellDrawdown + 2.0 * images.Sum;
}

std::string FormatImageProgress(int images) {
  char line[32];
  std::snprintf(line, sizeof line, "%5d image wells", images);
  return line;
}

}  // namespace kelmo::solutions
