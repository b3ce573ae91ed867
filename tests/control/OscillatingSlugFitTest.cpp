// The oscillating slug test fitted back from records made with known parameters (an
// under-damped record of a high-K screen: noise-free to 1e-5, noisy within three standard
// errors); key 8 takes an oscillating record under this row and still refuses it under the
// over-damped ones; and the whole road through kelmo-headless, from KelmoIn.txt and a
// record of heads that goes below static to KelmoFit.csv.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "control/FitTableValues.h"
#include "control/SlugHeadText.h"
#include "control/ModelState.h"
#include "control/SlugRecords.h"
#include "fit/Fit.h"
#include "model/Parameters.h"
#include "solutions/Drawdown.h"
#include "solutions/SolutionTable.h"
#include "support/HeadlessRun.h"

namespace kelmo {
namespace {

namespace slot = model::slot;
namespace own = model::solution_params;
using control::test::FitValues;
using control::test::HeadFile;
using control::test::SlugTime;
using control::test::StandardErrors;
using model::ParamSet;

constexpr model::SolutionType Oscillating = model::OscillatingSlugTest;
constexpr int Le = own::EffectiveLength.Slot, ScreenLength = own::SlugScreenLength.Slot;

// K = 1000 m/day over a screen of 1.5 m (T = 1500 m2/day), Le = 4 m, rw = rc = 0.05 m:
// the damping C = 0.38, a period of 4.0 s and an e-folding of the swing in 3.4 s.
constexpr ParamSet Truth = {0, 1500, 1e-4, 200, 20, 50, 4.0, 0.05, 0.05, 1.5};

// count readings of H/H0 under truth every step days from step on (a logger reads an
// oscillating well at an even rate), with Gaussian errors of sigma.
fit::WellObservations Record(const ParamSet& truth, int count, double step, double sigma = 0,
                             unsigned seed = 1) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
  fit::WellObservations well{20, {}};
  for (int i = 1; i <= count; ++i) {
    const double t = step * i;
    double h = solutions::ComputeDrawdown(Oscillating, truth, 20, t);
    if (sigma > 0) h += noise(engine);
    well.Points.push_back({t, h});
  }
  return well;
}

constexpr double Step = 2.5e-6;  // days: 0.22 s

fit::FitRequest RequestOf(const std::vector<fit::WellObservations>& wells) {
  fit::FitRequest request{Oscillating, Truth, {}, wells};
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  request.Held[slot::Trans] = request.Held[Le] = false;
  request.Start[slot::Trans] = Truth[slot::Trans] * 1.6;
  request.Start[Le] = Truth[Le] / 1.3;
  return request;
}

TEST(OscillatingSlugFit, TheRecordOscillates) {
  const fit::WellObservations record = Record(Truth, 60, Step);
  const auto lowest = control::SlugOscillation(record.Points);
  ASSERT_TRUE(lowest.has_value());
  EXPECT_LT(*lowest, -0.3);
}

TEST(OscillatingSlugFit, NoiseFreeRecordsGiveTheirParametersBack) {
  const std::vector<std::vector<fit::WellObservations>> cases = {
      {Record(Truth, 60, Step)},
      // Two tests in one well, the second shorter and read half as often: jointly.
      {Record(Truth, 40, Step), Record(Truth, 15, 2 * Step)},
  };
  for (const auto& wells : cases) {
    SCOPED_TRACE(wells.size());
    const fit::FitResult result = fit::FitParameters(RequestOf(wells));
    ASSERT_TRUE(result.Ok) << result.Message;
    for (const int s : {slot::Trans, Le}) {
      SCOPED_TRACE(s);
      EXPECT_TRUE(result.Free[s]);
      EXPECT_NEAR(result.Params[s], Truth[s], 1e-5 * Truth[s]);
    }
    for (const int s : {own::SlugScreenRadius.Slot, own::SlugCasingRadius.Slot, ScreenLength})
      EXPECT_EQ(result.Params[s], Truth[s]);
  }
}

// 1 % of H0 of noise, several seeds so that one lucky draw does not pass the test.
TEST(OscillatingSlugFit, NoisyRecordsFallWithinThreeStandardErrors) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const fit::FitResult result =
        fit::FitParameters(RequestOf({Record(Truth, 60, Step, 0.01, seed)}));
    ASSERT_TRUE(result.Ok) << result.Message;
    for (const int s : {slot::Trans, Le}) {
      SCOPED_TRACE(s);
      ASSERT_TRUE(result.StdError[s].has_value());
      EXPECT_GT(*result.StdError[s], 0.0);
      EXPECT_LT(std::fabs(result.Params[s] - Truth[s]), 3 * *result.StdError[s]);
    }
  }
}

// The row's description: a slug row of H/H0, T and Le fitted, the radii held, the screen
// length given; H/H0 depends on neither r nor Q; out of its domain, NaN.
TEST(OscillatingSlugFit, TheRowIsASlugRow) {
  EXPECT_TRUE(control::IsSlugSolution(Oscillating));
  EXPECT_EQ(solutions::SolutionByKeyword("OscSlug"), Oscillating);
  EXPECT_EQ(solutions::SolutionDescription(Oscillating).Kinds, model::SlugHead);
  EXPECT_TRUE(solutions::FittableSlot(Oscillating, slot::Trans));
  EXPECT_TRUE(solutions::FittableSlot(Oscillating, Le));
  EXPECT_FALSE(solutions::FittableSlot(Oscillating, ScreenLength));
  EXPECT_FALSE(solutions::FittableSlot(Oscillating, slot::Storage));
  ParamSet p = Truth;
  EXPECT_EQ(solutions::ComputeDrawdown(Oscillating, p, 20, 0.0), 1.0);
  const double h = solutions::ComputeDrawdown(Oscillating, p, 20, 3e-5);
  EXPECT_LT(h, 0.0);  // the first swing below static
  p[slot::PiezDist] = 300;
  p[slot::DischRate] = 1;
  p[slot::Storage] = 0.3;
  EXPECT_EQ(solutions::ComputeDrawdown(Oscillating, p, 300, 3e-5), h);
  for (const int s :
       {slot::Trans, Le, own::SlugScreenRadius.Slot, own::SlugCasingRadius.Slot, ScreenLength}) {
    SCOPED_TRACE(s);
    ParamSet bad = Truth;
    bad[s] = -1;
    EXPECT_TRUE(std::isnan(solutions::ComputeDrawdown(Oscillating, bad, 20, 3e-5)));
    bad[s] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(solutions::ComputeDrawdown(Oscillating, bad, 20, 3e-5)));
  }
}

// Keys 8 and M: an oscillating record is fitted under this row and still refused, with the
// same line, under the over-damped slug rows.
TEST(OscillatingSlugFit, OnlyTheOverDampedRowsRefuseAnOscillatingRecord) {
  control::ModelState state;
  state.Wells = {{"MW2", 20, Record(Truth, 60, Step).Points}};
  state.Wells[0].SlugH0 = 0.3;
  state.SolutionType = Oscillating;
  EXPECT_TRUE(control::OscillatingSlugRefusal(state).empty());
  for (const model::SolutionType overDamped : {model::SlugTest, model::SkinSlugTest}) {
    SCOPED_TRACE(static_cast<int>(overDamped));
    state.SolutionType = overDamped;
    const std::vector<std::string> refusal = control::OscillatingSlugRefusal(state);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].rfind("Fit refused: MW2 oscillates (H/H0 -", 0), 0u) << refusal[0];
    EXPECT_NE(refusal[0].find("), the slug models are over-damped"), std::string::npos);
  }
}

// Start values on lines 4 (T) and 9 (Le), the radii on lines 10 and 11, the screen length
// on line 12, the first time of the curve on line 13.
std::string OscillatingParameterFile() {
  return test::ParameterFile({{1, "OscSlug"},
                              {4, "2400"},
                              {9, "3.1"},
                              {10, "0.05"},
                              {11, "0.05"},
                              {12, "1.5"},
                              {13, "0.000001"},
                              {16, "osc.txt"}}) +
         "aquifer thickness = 1.5 m\r\n";
}

// Key 8 on one record whose H0 is a comment of its file: every reading fitted, those below
// static too; T and Le back, K = T / b.
TEST(OscillatingSlugProgram, KeyEightFitsAnOscillatingRecord) {
  test::HeadlessRun run;
  const fit::WellObservations record = Record(Truth, 60, Step);
  int below = 0;
  for (const auto& p : record.Points) below += p.Drawdown < 0 ? 1 : 0;
  ASSERT_GT(below, 15);
  run.Write("KelmoIn.txt", OscillatingParameterFile());
  run.Write("osc.txt", HeadFile("# well = MW1\n# H0 = 0.4 m\n", record, 0.4, SlugTime::Seconds));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  ASSERT_TRUE(run.Has("KelmoFit.csv")) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  for (const auto& [label, s] : {std::pair{"Trans", slot::Trans}, {"EffLength", Le}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(values.contains(label)) << run.File("KelmoFit.csv");
    EXPECT_NEAR(std::stod(values.at(label)), Truth[s], 1e-5 * Truth[s]);
  }
  ASSERT_TRUE(values.contains("K")) << run.File("KelmoFit.csv");
  EXPECT_NEAR(std::stod(values.at("K")), 1000, 1e-5 * 1000);
  EXPECT_EQ(values.at("points"), "60");
}

// A noisy record (4 mm, 1 % of H0) through the program: T and Le within three of the
// standard errors KelmoFit.csv gives.
TEST(OscillatingSlugProgram, ANoisyRecordFitsWithinThreeStandardErrors) {
  test::HeadlessRun run;
  run.Write("KelmoIn.txt", OscillatingParameterFile());
  run.Write("osc.txt",
            HeadFile("# H0 = 0.4 m\n", Record(Truth, 60, Step, 0.01, 7), 0.4, SlugTime::Seconds));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  const std::string table = run.File("KelmoFit.csv");
  const auto values = FitValues(table);
  const auto errors = StandardErrors(table);
  for (const auto& [label, s] : {std::pair{"Trans", slot::Trans}, {"EffLength", Le}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(values.contains(label) && errors.contains(label)) << table;
    EXPECT_GT(std::stod(errors.at(label)), 0.0);
    EXPECT_LT(std::fabs(std::stod(values.at(label)) - Truth[s]), 3 * std::stod(errors.at(label)))
        << table;
  }
}

// Under the over-damped row the same record is still refused: key 7 writes the model as
// it stands, the start of line 4 with no standard error.
TEST(OscillatingSlugProgram, TheOverDampedRowStillRefusesIt) {
  test::HeadlessRun run;
  std::string parameters = OscillatingParameterFile();
  parameters.replace(0, 7, "Slug   ");
  run.Write("KelmoIn.txt", parameters);
  run.Write("osc.txt", HeadFile("# H0 = 0.4 m\n", Record(Truth, 60, Step), 0.4, SlugTime::Seconds));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  ASSERT_TRUE(values.contains("Trans")) << run.File("KelmoFit.csv");
  EXPECT_EQ(values.at("Trans"), "2400");
  EXPECT_NE(run.File("KelmoFit.csv").find("\nTrans,2400,,m2/day"), std::string::npos)
      << run.File("KelmoFit.csv");
}

// The graph of an oscillating record: H/H0 reaches -0.53, so the ordinate reaches above 0 to
// -0.6 (rows 14 + 286 (v + 0.6) / 1.6): its label at the frame, 0 at row 121, and the readings
// below static drawn there.
TEST(OscillatingSlugProgram, TheGraphShowsTheReadingsBelowStatic) {
  test::HeadlessRun run;
  std::string parameters = OscillatingParameterFile();  // the model at the truth
  parameters.replace(parameters.find("2400"), 4, "1500");
  parameters.replace(parameters.find("3.1"), 3, "4.0");
  run.Write("KelmoIn.txt", parameters);
  run.Write("osc.txt", HeadFile("# H0 = 0.4 m\n", Record(Truth, 60, Step), 0.4, SlugTime::Seconds));
  ASSERT_EQ(run.Keys("shot:osc.png Esc"), 0) << run.Stdout;
  const auto png = run.Shot("osc.png");
  EXPECT_TRUE(test::TextAt(png, 10, 14, "-0.6", display::colour::White));
  EXPECT_TRUE(test::TextAt(png, 10, 121, " 0.0", display::colour::White));
  EXPECT_TRUE(test::TextAt(png, 10, 300, " 1.0", display::colour::White));
  // The times of seconds in days, as powers: 1e-6 at the left edge.
  EXPECT_TRUE(test::TextAt(png, display::BoxLeft - 16, 310, "1e-6", display::colour::White));
  int blueAboveZero = 0;
  for (int y = display::BoxTop + 1; y < 119; ++y)
    for (int x = display::BoxLeft + 1; x < display::BoxRight; ++x)
      blueAboveZero += test::At(png, x, y) == display::colour::LightBlue ? 1 : 0;
  EXPECT_GE(blueAboveZero, 25 * 5);  // five readings' markers at least
}

}  // namespace
}  // namespace kelmo
