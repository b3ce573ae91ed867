// Weights of a joint fit from KelmoIn.txt: the "weighting" setting of the run and the
// "weight" of a file's section, read with their line numbers when not understood; and
// through the whole program, a piezometer joined by the pumped well's record with a
// hundred times its noise: unweighted the pumped well carries the fit away, weighted by
// variance or by the inverse variances given the fit holds the truth within its errors,
// and the band says in one line that the fit was weighted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "control/Settings.h"
#include "solutions/Drawdown.h"
#include "support/HeadlessRun.h"

namespace kelmo::control {
namespace {

using test::HeadlessRun;

TEST(WeightSettings, WeightingForTheRunAndAWeightPerFile) {
  const Settings settings = ParseSettings(
      "Weighting = Variance\nweight = 2\n[file b.txt]\nweight = 0.01\n[file c.txt]\n", 17);
  EXPECT_TRUE(settings.Messages.empty()) << settings.Messages.front();
  EXPECT_EQ(settings.Weighting, fit::Weighting::Variance);
  EXPECT_EQ(settings.For("a.txt").Weight, 2.0);
  EXPECT_EQ(settings.For("b.txt").Weight, 0.01);
  EXPECT_EQ(settings.For("c.txt").Weight, 2.0);
  EXPECT_EQ(ParseSettings("weighting = given\n", 17).Weighting, fit::Weighting::Given);
  EXPECT_EQ(ParseSettings("", 17).Weighting, fit::Weighting::Given);

  struct Case {
    const char* Text;
    const char* Message;
  };
  const Case Cases[] = {
      {"weighting = inverse\n",
       "KelmoIn.txt line 17: weighting 'inverse' is not given or variance, not used"},
      {"[file b.txt]\nweighting = variance\n",
       "KelmoIn.txt line 18: weighting is for the whole run, not a file"},
      {"[file b.txt]\nweight = -1\n",
       "KelmoIn.txt line 18: weight '-1': not a number > 0, not used"},
      {"weight = 0\n", "KelmoIn.txt line 17: weight '0': not a number > 0, not used"},
      {"weight = nan\n", "KelmoIn.txt line 17: weight 'nan': not a number > 0, not used"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    const Settings bad = ParseSettings(c.Text, 17);
    ASSERT_EQ(bad.Messages.size(), 1u);
    EXPECT_EQ(bad.Messages[0], c.Message);
    EXPECT_EQ(bad.Weighting, fit::Weighting::Given);
    EXPECT_FALSE(bad.For("b.txt").Weight);
  }
}

// Q 200 m3/day, T 60 m2/day, S 1e-3.
constexpr model::ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};
constexpr double QuietSigma = 0.005, NoisySigma = 0.5;  // m

// 30 drawdowns of the truth at r from 1e-3 to 10 days, with errors of sigma.
std::string TextFile(double r, double sigma, unsigned seed, const std::string& comments) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> noise(0.0, sigma);
  char line[96];
  std::snprintf(line, sizeof line, "# r = %g m\n", r);
  std::string text = comments + line + "time,drawdown\n";
  for (int i = 0; i < 30; ++i) {
    const double t = 1e-3 * std::pow(1e4, i / 29.0);
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", t,
                  solutions::ComputeDrawdown(model::Theis, Truth, r, t) + noise(engine));
    text += line;
  }
  return text;
}

struct Fitted {
  double Trans, TransSe, Storage, StorageSe;
};

// KelmoFit.csv's Trans and Storage with their standard errors.
Fitted ReadFit(const std::string& table) {
  std::map<std::string, std::pair<double, double>> rows;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string quantity, value, error;
    std::getline(fields, quantity, ',');
    std::getline(fields, value, ',');
    std::getline(fields, error, ',');
    try {
      rows[quantity] = {std::stod(value), std::stod(error)};
    } catch (...) {}
  }
  return {rows["Trans"].first, rows["Trans"].second, rows["Storage"].first, rows["Storage"].second};
}

TEST(WeightedFitProgram, APumpedWellOfAHundredTimesTheNoiseNoLongerSwampsThePiezometer) {
  struct Case {
    const char* Name;
    std::string Settings;        // after line 16
    std::string PumpedComments;  // of the pumped well's file
    const char* BandLine;        // nullptr: no weighted line
    bool HoldsTheTruth;
  };
  const Case Cases[] = {
      {"unweighted", "", "", nullptr, false},
      {"weighted by variance", "weighting = variance\r\n", "",
       "Weighted: each well by 1/its residual variance", true},
      {"the inverse variances given", "[file a.txt]\r\nweight = 40000\r\n", "# weight = 4\n",
       "Weighted: each well by its given weight", true},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    HeadlessRun run;
    // Theis, T 120 and S 5e-4 to start (a factor 2 off), r the piezometer's.
    run.Write("KelmoIn.txt",
              test::ParameterFile(
                  {{4, "120"}, {5, "0.0005"}, {7, "20"}, {9, "100"}, {16, "a.txt;b.txt"}}) +
                  c.Settings);
    run.Write("a.txt", TextFile(20.0, QuietSigma, 1, "# well = P1\n"));
    run.Write("b.txt", TextFile(0.15, NoisySigma, 2, "# well = PW\n" + c.PumpedComments));
    ASSERT_EQ(run.Keys("y y y 8 7 Esc", "--screenshot shot.png"), 0) << run.Stdout;
    ASSERT_TRUE(run.Has("KelmoFit.csv")) << run.Stdout;
    const Fitted fit = ReadFit(run.File("KelmoFit.csv"));
    ASSERT_GT(fit.TransSe, 0.0);
    const double trans = std::fabs(fit.Trans - Truth[model::slot::Trans]) / fit.TransSe;
    const double storage = std::fabs(fit.Storage - Truth[model::slot::Storage]) / fit.StorageSe;
    if (c.HoldsTheTruth) {
      EXPECT_LT(trans, 3.0);
      EXPECT_LT(storage, 3.0);
      // Within 1 % of T: the piezometer's 5 mm carry the fit.
      EXPECT_NEAR(fit.Trans, Truth[model::slot::Trans], 0.01 * Truth[model::slot::Trans]);
    } else {
      EXPECT_GT(std::fabs(fit.Trans / Truth[model::slot::Trans] - 1.0), 0.01);
    }
    if (c.BandLine) EXPECT_TRUE(test::InBand(run.Shot("shot.png"), c.BandLine));
    else EXPECT_FALSE(test::InBand(run.Shot("shot.png"), "Weighted"));
  }
}

}  // namespace
}  // namespace kelmo::control
