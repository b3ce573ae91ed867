#pragma once
// Strip aquifer of width Width with the pumped well on its centre line: barrier boundaries
// on both sides (SolutionType 5) or aquifer of transmissivity T2 on both sides
// (SolutionType 6). Method of images, one infinite row on each side.

#include <optional>
#include <string>

#include "solutions/Drawdown.h"
#include "model/Parameters.h"

namespace kelmo::solutions {

// The one-sided image sum and how many image wells it took.
struct ImageSeries {
  double Sum = 0.0;
  int Images = 0;
  bool Stopped = false;  // the stopping rule ended it (not a bound)
};

// Longest series: the image count is kept within a 16-bit signed integer.
inline constexpr int MaxStripImages = 32767;

// Sum of the drawdowns of images 1, 2, ... on one side, until one image adds less than
// 1/10000 of the sum so far or less than 0.0001 m. progress (when set) is called with the
// count after every 500th image. Also stops, keeping the sum of the finite terms, at a
// non-finite term or sum and after MaxStripImages images.
ImageSeries StripImageSum(double r, double S, double T, double t, double Q, double Width, double T2,
                          model::SolutionType solution, const ImageProgress& progress = {});

// Drawdown (m): the pumped well plus twice the one-sided image sum. T2 is used by
// SolutionType 6 only. NaN when T or t is exactly zero, or, for SolutionType 6,
// T2 = -T (the image coefficient is undefined).
// A series whose stopping rule cannot be met within MaxStripImages images (image
// discharges that alternate in sign and shrink too slowly, T2 >> T) is summed whole, to
// convergence, by AlternatingImageSum, without a term-by-term pass and without progress
// reports; one that reaches MaxStripImages unforeseen gets the rest of its row from
// AlternatingImageSum as well, where that can be formed.
double StripDrawdown(double r, double S, double T, double t, double Q, double Width, double T2,
                     model::SolutionType solution, const ImageProgress& progress = {});

// False where the image row of coefficient c (-1 <= c < 0) is sure to meet its stopping
// rule nowhere within MaxStripImages images (see StripDrawdown.cpp); true otherwise,
// and for every other c.
bool CanStopWithinBound(double r, double S, double T, double t, double Q, double Width, double c);

// The semibounded strip's images from image `from` on (from >= 1) to the end of the row:
// the sum over n >= from of Q c^n W(u_n)/(4 pi T), u_n = ((n Width)^2 + r^2) S/(4 T t),
// for an image coefficient -1 <= c < 0, with W exactly as the drawdown evaluates it (each
// of its approximations and its bounds at 0 and 80 in its own stretch of the row). The
// first images of each stretch are added one by one, the rest by Boole's summation
// formula (solutions/AlternatingSeries.h). Within 1e-13 of the term-by-term sum carried
// to convergence (measured; tests/solutions/StripTest.cpp). Nullopt where that cannot be
// formed: c outside [-1, 0), a row that does not converge (c = -1 with u the same for
// every image), a stretch too uneven for the formula, a value that is not finite.
std::optional<double> AlternatingImageSum(double r, double S, double T, double t, double Q,
                                          double Width, double c, double from);

// StripImageSum ending after at most `most` images (1 to MaxStripImages).
ImageSeries ImageSumUpTo(double r, double S, double T, double t, double Q, double Width, double T2,
                         model::SolutionType solution, const ImageProgress& progress, int most);

// Images a row is summed one by one in ConvergedStripDrawdown before the rest of an
// alternating row is left to AlternatingImageSum.
inline constexpr int ConvergedAfter = 32;

// The drawdown for a fit: StripDrawdown where its row stops within ConvergedAfter images
// or is not alternating; otherwise the row summed to convergence (the first
// ConvergedAfter images one by one, the rest by AlternatingImageSum), which differs
// from StripDrawdown's by less than 2/10000 of the one-sided row's sum (an alternating
// row stopped at a term below 1/10000 of its sum is within that term of its limit, on
// each side). It is
// smooth in the parameters where StripDrawdown steps at each change of its image count,
// and it costs a few hundred terms where StripDrawdown may take thousands.
double ConvergedStripDrawdown(double r, double S, double T, double t, double Q, double Width,
                              double T2, model::SolutionType solution,
                              const ImageProgress& progress = {});

// The console line for a progress report: the count right-aligned in five characters,
// then " image wells" ("  500 image wells"). Without a line end.
std::string FormatImageProgress(int images);

}  // namespace kelmo::solutions
