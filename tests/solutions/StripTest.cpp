// Strip and semibounded-strip image series: three worked cases (image counts, sums and
// drawdowns, the first rebuilt term by term from Boost.Math's E1), the progress lines, the limits
// T2 = 0 and T2 = T, and the bounds that keep a series finite.

#include "solutions/StripDrawdown.h"

#include <cmath>
#include <vector>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "support/SignificantFigures.h"
#include "solutions/TheisDrawdown.h"

namespace kelmo::solutions {
namespace {

using namespace model;

// r = 10, S = 1e-4, T = 100, Q = 1000 unless a case says otherwise.
constexpr double R = 10, S = 0.0001, T = 100, Q = 1000;

// Records the counts the series reports.
struct ProgressLog {
  std::vector<int> Counts;
  ImageProgress Callback() {
    return [this](int n) { Counts.push_back(n); };
  }
};

std::vector<int> Multiples(int upTo) {
  std::vector<int> counts;
  for (int n = 500; n <= upTo; n += 500) counts.push_back(n);
  return counts;
}

TEST(StripImageSum, WorkedSeries) {
  struct Case {
    SolutionType solution;
    double t, Width, T2;
    int images;
    double sum, s;
    int figures;
  };
  const Case Cases[] = {
      {StripAquifer, 1, 100, 0, 41, 24.6, 57.1, 3},
      {SemiboundedStrip, 1, 100, 300, 12, -1.58, 4.82, 3},  // c = -0.5, alternating terms
      {StripAquifer, 0.01, 1000, 0, 1, 4e-13, 4.31, 1},     // the first image is below 0.0001 m
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.images);
    ProgressLog log;
    const ImageSeries series =
        StripImageSum(R, S, T, c.t, Q, c.Width, c.T2, c.solution, log.Callback());
    EXPECT_EQ(series.Images, c.images);
    EXPECT_TRUE(testing::RoundsTo(series.Sum, c.sum, c.figures));
    EXPECT_TRUE(testing::RoundsTo(StripDrawdown(R, S, T, c.t, Q, c.Width, c.T2, c.solution), c.s));
    EXPECT_TRUE(log.Counts.empty());  // fewer than 500 images: no progress line
  }
}

TEST(StripImageSum, BarrierStripAgreesWithExponentialIntegral) {
  // The 41 images of the first worked case rebuilt from E1 (u from 0.0025 to 4.2), with
  // W's bound for each: 2.5e-7 absolute below u = 1, 5.2e-5 relative above.
  double sum = 0, tolerance = 0;
  for (int n = 1; n <= 41; ++n) {
    const double d2 = (n * 100.0) * (n * 100.0) + R * R;
    const double u = d2 * S / (4 * T * 1.0);
    const double e1 = boost::math::expint(1, u);
    sum += Q * e1 / (4 * M_PI * T);
    tolerance += Q * (u < 1 ? 2.5e-7 : 5.2e-5 * e1) / (4 * M_PI * T);
  }
  EXPECT_NEAR(StripImageSum(R, S, T, 1, Q, 100, 0, StripAquifer).Sum, sum, tolerance);
}

TEST(StripDrawdown, OuterTransmissivityLimits) {
  // T2 = T: c = 0, every image is empty and the series stops after the first.
  EXPECT_EQ(StripImageSum(R, S, T, 1, Q, 100, T, SemiboundedStrip).Images, 1);
  EXPECT_EQ(StripDrawdown(R, S, T, 1, Q, 100, T, SemiboundedStrip), TheisDrawdown(R, S, T, 1, Q));
  // T2 = 0: c = 1, the barrier strip.
  EXPECT_EQ(StripDrawdown(R, S, T, 1, Q, 100, 0, SemiboundedStrip),
            StripDrawdown(R, S, T, 1, Q, 100, 0, StripAquifer));
}

TEST(StripImageSum, LongSeriesReportEveryFiveHundredImages) {
  // t = 100, Width = 5: between 2,500 and 3,000 images, five progress lines, s = 1.01e4 m.
  ProgressLog log;
  const ImageSeries narrow = StripImageSum(R, S, T, 100, Q, 5, 0, StripAquifer, log.Callback());
  EXPECT_GE(narrow.Images, 2500);
  EXPECT_LE(narrow.Images, 3000);
  EXPECT_EQ(log.Counts, Multiples(2500));
  EXPECT_TRUE(testing::RoundsTo(StripDrawdown(R, S, T, 100, Q, 5, 0, StripAquifer), 1.01e4));

  // S = 0: every term is Q W(0)/(4 pi T); the sum passes 10000 terms after about 10,000.
  ProgressLog flat;
  const ImageSeries still = StripImageSum(R, 0, T, 1, Q, 100, 0, StripAquifer, flat.Callback());
  EXPECT_NEAR(still.Images, 10000, 2);
  EXPECT_EQ(flat.Counts, Multiples(10000));
}

TEST(StripImageSum, SeriesThatNeverConvergeAreBounded) {
  // T2 = 1e5 T: c = -(1 - 2e-5), terms shrink far too slowly; the series ends at the cap.
  const ImageSeries slow = StripImageSum(R, 0, T, 1, Q, 100, 1e7, SemiboundedStrip);
  EXPECT_EQ(slow.Images, MaxStripImages);
  EXPECT_TRUE(std::isfinite(slow.Sum));
  // T2 = -3T: c = -2, the image discharges double until they overflow; the finite sum stays.
  const ImageSeries growing = StripImageSum(R, 0, T, 1, Q, 100, -300, SemiboundedStrip);
  EXPECT_GT(growing.Images, 1000);
  EXPECT_LT(growing.Images, MaxStripImages);
  EXPECT_TRUE(std::isfinite(growing.Sum));
  // A NaN term (S = 0 with an infinite image distance) ends the series before it is added.
  const ImageSeries unreachable = StripImageSum(R, 0, T, 1, Q, 1e300, 0, StripAquifer);
  EXPECT_EQ(unreachable.Images, 0);
  EXPECT_EQ(unreachable.Sum, 0.0);
}

TEST(FormatImageProgress, CountRightAlignedInFiveCharacters) {
  EXPECT_EQ(FormatImageProgress(500), "  500 image wells");
  EXPECT_EQ(FormatImageProgress(10000), "10000 image wells");
  EXPECT_EQ(FormatImageProgress(32500), "32500 image wells");
}

}  // namespace
}  // namespace kelmo::solutions
