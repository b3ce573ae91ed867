#pragma once
// Strip aquifer of width Width with the pumped well on its centre line: barrier boundaries
// on both sides (SolutionType 5) or aquifer of transmissivity T2 on both sides
// (SolutionType 6). Method of images, one infinite row on each side.

#include <string>

#include "solutions/Drawdown.h"
#include "model/Parameters.h"

namespace kelmo::solutions {

// The one-sided image sum and how many image wells it took.
struct ImageSeries {
  double Sum = 0.0;
  int Images = 0;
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
double StripDrawdown(double r, double S, double T, double t, double Q, double Width, double T2,
                     model::SolutionType solution, const ImageProgress& progress = {});

// The console line for a progress report: the count right-aligned in five characters,
// then " image wells" ("  500 image wells"). Without a line end.
std::string FormatImageProgress(int images);

}  // namespace kelmo::solutions
