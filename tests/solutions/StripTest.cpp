// Strip and semibounded-strip image series: three worked cases (image counts, sums and
// drawdowns, the first rebuilt term by term from Boost.Math's E1), the progress lines, the limits
// T2 = 0 and T2 = T, and the bounds that keep a series finite. Then the rows summed by Boole's
// formula, against the same terms added one by one to convergence, and the drawdowns and
// derivatives built on them.

#include "solutions/StripDrawdown.h"

#include <cmath>
#include <vector>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "support/SignificantFigures.h"
#include "solutions/ImageWellDerivatives.h"
#include "solutions/SemiboundedDrawdown.h"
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

// The one-sided row from image `first` on, each term formed as StripImageSum forms it
// (discharge carried by one multiplication an image), added in long double until the
// terms vanish against the sum: the reference of the rows Boole's formula sums.
double RowByTerms(double r, double S, double T, double t, double Width, double c, long first) {
  long double sum = 0;
  double q = Q * std::pow(c, static_cast<double>(first));
  for (long n = first;; ++n) {
    const double across = n * Width;
    const double term = TheisDrawdown(std::sqrt(across * across + r * r), S, T, t, q);
    sum += term;
    if (term == 0 || std::fabs(term) < 1e-19 * std::fabs(static_cast<double>(sum))) break;
    q *= c;
  }
  return static_cast<double>(sum);
}

// The image coefficient of an outer transmissivity, and the one that gives c.
double Coefficient(double T2) { return ImageDischarge(1.0, T, T2); }
double OuterFor(double c) { return T * (1 - c) / (1 + c); }

TEST(AlternatingImageSum, MatchesTheRowAddedTermByTerm) {
  struct Case {
    const char* Name;
    double S, t, Width, c;
    long first;
  };
  const Case Cases[] = {
      {"c = -0.5, the worked row", 1e-4, 1, 100, -0.5, 1},
      {"c = -0.99, narrow strip, long time", 1e-4, 100, 5, -0.99, 1},
      {"c = -0.999", 1e-4, 100, 5, -0.999, 1},
      {"c = -0.99999, u passes 1 near image 63000", 1e-4, 1000, 1, -0.99999, 1},
      {"the same from image 32768 on", 1e-4, 1000, 1, -0.99999, 32768},
      {"u passes 1 and then 80 while the terms are still large", 1e-4, 10, 1, -0.9999, 1},
      {"S = 0: W(0) for every image", 0, 1, 100, Coefficient(1e6), 1},
      {"T2 = 1e7 T, u reaching 80 near image 1e6", 3.2e-8, 1, 1, Coefficient(1e9), 1},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<double> sum =
        AlternatingImageSum(R, c.S, T, c.t, Q, c.Width, c.c, static_cast<double>(c.first));
    ASSERT_TRUE(sum.has_value());
    const double reference = RowByTerms(R, c.S, T, c.t, c.Width, c.c, c.first);
    EXPECT_NEAR(*sum, reference, 1e-10 * std::fabs(reference));
  }
}

TEST(AlternatingImageSum, RefusesRowsWithoutALimit) {
  // c = -1 with every image at the same u: +term, -term, ... for ever.
  EXPECT_FALSE(AlternatingImageSum(R, 0, T, 1, Q, 100, -1.0, 1).has_value());
  // Coefficients outside [-1, 0): not an alternating row that shrinks.
  EXPECT_FALSE(AlternatingImageSum(R, S, T, 1, Q, 100, 0.5, 1).has_value());
  EXPECT_FALSE(AlternatingImageSum(R, S, T, 1, Q, 100, -2.0, 1).has_value());
}

TEST(StripDrawdown, RowsThatCannotStopInTimeAreSummedToConvergence) {
  // T2 = 1e7 T: no image within 32767 is below 1/10000 of the sum, so the row is summed
  // whole, and gives the value the row tends to, not its partial sum at image 32767.
  const double outer = 1e9, S2 = 3.2e-8, c = Coefficient(outer);
  EXPECT_FALSE(CanStopWithinBound(R, S2, T, 1, Q, 1, c));
  const double s = StripDrawdown(R, S2, T, 1, Q, 1, outer, SemiboundedStrip);
  // Near the constant-head limit the row takes back nearly all of the well's drawdown,
  // so the tolerance is of the terms, not of their small difference.
  const double well = TheisDrawdown(R, S2, T, 1, Q), row = RowByTerms(R, S2, T, 1, 1, c, 1);
  EXPECT_NEAR(s, well + 2 * row, 1e-10 * (well + 2 * std::fabs(row)));
  const double capped = StripImageSum(R, S2, T, 1, Q, 1, outer, SemiboundedStrip).Sum;
  EXPECT_GT(std::fabs(s - TheisDrawdown(R, S2, T, 1, Q) - 2 * capped), 1e-3);

  // The tester's row (T = 1, S = 1e-9, Width = 1 mm, T2 = 1e7): the same road.
  EXPECT_FALSE(CanStopWithinBound(20, 1e-9, 1, 1e-4, 1e6, 0.001, Coefficient(1e7) / 1.0));
  // ... and with a strip so wide that its images draw nothing, the Theis drawdown.
  EXPECT_EQ(StripDrawdown(20, 1e-9, 1, 1e-4, 1e6, 1e4, 1e7, SemiboundedStrip),
            TheisDrawdown(20, 1e-9, 1, 1e-4, 1e6));
  EXPECT_EQ(StripDrawdown(R, S, T, 1, Q, 1e9, 0, StripAquifer), TheisDrawdown(R, S, T, 1, Q));
}

TEST(StripDrawdown, ARowThatReachesTheBoundGetsTheRestOfItsSum) {
  // c chosen so that |c|^32767 = 0.7e-4 with W the same for every image (S = 0): image
  // 32767 is still above 1/10000 of the sum (about half the first term), so the row
  // reaches the bound, although the test on its first and last terms could not tell.
  const double c = -std::exp(std::log(0.7e-4) / 32766), outer = OuterFor(c);
  const double coefficient = Coefficient(outer);
  EXPECT_TRUE(CanStopWithinBound(R, 0, T, 1, Q, 100, coefficient));
  const ImageSeries bounded = StripImageSum(R, 0, T, 1, Q, 100, outer, SemiboundedStrip);
  EXPECT_EQ(bounded.Images, MaxStripImages);
  EXPECT_FALSE(bounded.Stopped);
  const double expected =
      TheisDrawdown(R, 0, T, 1, Q) + 2 * RowByTerms(R, 0, T, 1, 100, coefficient, 1);
  EXPECT_NEAR(StripDrawdown(R, 0, T, 1, Q, 100, outer, SemiboundedStrip), expected,
              1e-10 * std::fabs(expected));
}

TEST(StripDerivative, SummedRowsMatchTheRowAddedTermByTerm) {
  // ds/d ln t = Q/(4 pi T) (e^-u_0 + 2 sum of c^n e^-u_n); with T2 = 1e7 T the row is
  // far longer than the derivative's own bound, and Boole's formula sums its tail. The
  // reference adds the terms in long double to convergence. The two ends of the strip
  // nearly cancel here, so the tolerance is of Q/(4 pi T), the size of the terms.
  ParamSet p = DefaultParams;
  p[slot::Trans] = T;
  p[slot::Storage] = 3.2e-8;
  p[slot::DischRate] = Q;
  p[slot::Width] = 1;
  p[slot::TransB] = 1e9;
  const double c = Coefficient(p[slot::TransB]), scale = Q / (4 * M_PI * T);
  for (const double t : {0.1, 1.0, 10.0}) {
    SCOPED_TRACE(t);
    const double beta = p[slot::Storage] / (4 * T * t);
    long double bracket = std::exp(-beta * R * R), weight = 1;
    for (long n = 1;; ++n) {
      weight *= c;
      const long double term = 2 * weight * std::exp(-beta * (n * n + R * R));
      bracket += term;
      if (std::fabs(term) < 1e-20L) break;
    }
    const double derivative = ImageWellLogTimeDerivative(SemiboundedStrip, p, R, t);
    EXPECT_NEAR(derivative, scale * static_cast<double>(bracket), 1e-10 * scale);
  }
}

// The fit's drawdown: StripDrawdown's bit for bit where the row ends within its first
// images, the row's limit where it is long and alternating: within one term of the
// stopped row on each side, less than 2/10000 of the one-sided sum.
TEST(ConvergedStripDrawdown, ShortRowsExactlyLongRowsToTheirLimit) {
  EXPECT_EQ(ConvergedStripDrawdown(R, S, T, 1, Q, 100, 300, SemiboundedStrip),
            StripDrawdown(R, S, T, 1, Q, 100, 300, SemiboundedStrip));  // 12 images
  EXPECT_EQ(ConvergedStripDrawdown(R, S, T, 100, Q, 5, 0, StripAquifer),
            StripDrawdown(R, S, T, 100, Q, 5, 0, StripAquifer));  // not alternating
  for (const double outer : {1e4, 1e5, 1e6}) {
    SCOPED_TRACE(outer);
    const double c = Coefficient(outer);
    const double limit = TheisDrawdown(R, S, T, 100, Q) + 2 * RowByTerms(R, S, T, 100, 5, c, 1);
    const double fitted = ConvergedStripDrawdown(R, S, T, 100, Q, 5, outer, SemiboundedStrip);
    EXPECT_NEAR(fitted, limit, 1e-10 * std::fabs(limit));
    const double drawn = StripDrawdown(R, S, T, 100, Q, 5, outer, SemiboundedStrip);
    const double row = StripImageSum(R, S, T, 100, Q, 5, outer, SemiboundedStrip).Sum;
    EXPECT_NEAR(fitted, drawn, 2 * std::fabs(row) / 10000);
  }
}

TEST(FormatImageProgress, CountRightAlignedInFiveCharacters) {
  EXPECT_EQ(FormatImageProgress(500), "  500 image wells");
  EXPECT_EQ(FormatImageProgress(10000), "10000 image wells");
  EXPECT_EQ(FormatImageProgress(32500), "32500 image wells");
}

}  // namespace
}  // namespace kelmo::solutions
