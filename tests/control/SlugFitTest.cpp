// Slug tests fitted back from records made with known parameters (Cooper et al. and the
// skin zone; one record and two jointly; noise-free to 1e-5, noisy within three standard
// errors); where a record's H0 comes from, and the settings that give it; K = T / b in the
// fit table; and the whole road through kelmo-headless, from KelmoIn.txt and a record of
// heads to key 8 and KelmoFit.csv, the example folder included.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "control/DerivativeView.h"
#include "control/Figures.h"
#include "control/FitTableValues.h"
#include "control/SlugHeadText.h"
#include "control/Settings.h"
#include "control/SlugRecords.h"
#include "fit/Fit.h"
#include "fit/SyntheticData.h"
#include "fit/TimeLag.h"
#include "model/Parameters.h"
#include "observations/FileSettings.h"
#include "observations/SlugSettings.h"
#include "solutions/Drawdown.h"
#include "support/HeadlessRun.h"

namespace kelmo {
namespace {

namespace slot = model::slot;
namespace own = model::solution_params;
using control::test::FitValues;
using control::test::HeadFile;
using control::test::StandardErrors;
using model::ParamSet;

constexpr int Rw = own::SlugScreenRadius.Slot, Rc = own::SlugCasingRadius.Slot;
constexpr int SkinK = own::SkinConductivity.Slot, SkinR = own::SkinRadius.Slot;

// T 2 m2/day, S 1e-4, rw 0.05 m, rc 0.04 m; a skin of a fifth of the formation's K out to
// three screen radii. beta = T t / rc^2 is 1 at t = 8e-4 day (69 s).
constexpr ParamSet Truth = {0, 2, 1e-4, 200, 20, 50, 0.2, 0.05, 0.04, 3};

// count values of H/H0 under truth, log-even from first to last days, with Gaussian errors
// of sigma (in H/H0).
fit::WellObservations Record(model::SolutionType solution, const ParamSet& truth, double first,
                             double last, int count, double sigma = 0, unsigned seed = 1) {
  return fit::test::NoisyWell(solution, truth, 20, first, last, count, sigma, seed);
}

struct Case {
  const char* Name;
  model::SolutionType Solution;
  std::vector<int> Free;  // the others held
  std::vector<fit::WellObservations> Wells;
};

fit::FitRequest RequestOf(const Case& c) {
  fit::FitRequest request{c.Solution, Truth, {}, c.Wells};
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  bool up = true;
  for (const int s : c.Free) {
    request.Held[s] = false;
    request.Start[s] = up ? Truth[s] * 1.6 : Truth[s] / 1.6;
    up = !up;
  }
  return request;
}

TEST(SlugFit, NoiseFreeRecordsGiveTheirParametersBack) {
  const Case cases[] = {
      {"Cooper",
       model::SlugTest,
       {slot::Trans, slot::Storage},
       {Record(model::SlugTest, Truth, 1e-5, 2e-2, 40)}},
      // Two tests in one well, the second shorter and sparser: jointly.
      {"Cooper, two records",
       model::SlugTest,
       {slot::Trans, slot::Storage},
       {Record(model::SlugTest, Truth, 1e-5, 2e-2, 30),
        Record(model::SlugTest, Truth, 3e-5, 5e-3, 12)}},
      // The skin: T and the skin's K ratio, S held as a skin and S trade off.
      {"skin",
       model::SkinSlugTest,
       {slot::Trans, SkinK},
       {Record(model::SkinSlugTest, Truth, 1e-5, 5e-2, 40)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fit::FitResult result = fit::FitParameters(RequestOf(c));
    ASSERT_TRUE(result.Ok) << result.Message;
    for (const int s : c.Free) {
      SCOPED_TRACE(s);
      EXPECT_TRUE(result.Free[s]);
      EXPECT_NEAR(result.Params[s], Truth[s], 1e-5 * Truth[s]);
    }
    EXPECT_EQ(result.Params[Rw], Truth[Rw]);
    EXPECT_EQ(result.Params[Rc], Truth[Rc]);
  }
}

// 1 % of H0 of noise, several seeds so that one lucky draw does not pass the test.
TEST(SlugFit, NoisyRecordsFallWithinThreeStandardErrors) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const fit::FitRequest request =
        RequestOf({"noisy",
                   model::SlugTest,
                   {slot::Trans, slot::Storage},
                   {Record(model::SlugTest, Truth, 1e-5, 2e-2, 50, 0.01, seed)}});
    const fit::FitResult result = fit::FitParameters(request);
    ASSERT_TRUE(result.Ok) << result.Message;
    for (const int s : {slot::Trans, slot::Storage}) {
      SCOPED_TRACE(s);
      ASSERT_TRUE(result.StdError[s].has_value());
      EXPECT_LT(std::fabs(result.Params[s] - Truth[s]), 3 * *result.StdError[s]);
    }
  }
}

TEST(SlugFit, TheSlugRowsHoldTheRadiiAndModelTheSlugHead) {
  for (const model::SolutionType solution : {model::SlugTest, model::SkinSlugTest}) {
    SCOPED_TRACE(static_cast<int>(solution));
    EXPECT_TRUE(control::IsSlugSolution(solution));
    EXPECT_TRUE(own::SlugScreenRadius.UsuallyHeld && own::SlugCasingRadius.UsuallyHeld);
    // H/H0 is 1 at the slug and falls; it depends on neither r nor Q.
    ParamSet p = Truth;
    EXPECT_EQ(solutions::ComputeDrawdown(solution, p, 20, 0.0), 1.0);
    const double h = solutions::ComputeDrawdown(solution, p, 20, 1e-3);
    EXPECT_GT(h, 0.0);
    EXPECT_LT(h, 1.0);
    p[slot::PiezDist] = 300;
    p[slot::DischRate] = 1;
    EXPECT_EQ(solutions::ComputeDrawdown(solution, p, 300, 1e-3), h);
    // Out of its domain: NaN, never a crash.
    p[slot::Trans] = -1;
    EXPECT_TRUE(std::isnan(solutions::ComputeDrawdown(solution, p, 20, 1e-3)));
    p[slot::Trans] = 2;
    p[Rc] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(solutions::ComputeDrawdown(solution, p, 20, 1e-3)));
  }
  EXPECT_FALSE(control::IsSlugSolution(model::Theis));
  EXPECT_FALSE(control::IsSlugSolution(model::PumpedWell));
  EXPECT_FALSE(control::IsSlugSolution(-1));
}

// The order of the sources of H0, and its sign from the first reading.
TEST(SlugH0, ComesFromTheSettingsTheFileOrTheFirstReading) {
  const double rc = 0.04;
  const double fromVolume = 2e-3 / (std::numbers::pi * rc * rc);
  observations::FileSettings none, h0, volume;
  h0.SlugH0 = 0.5;
  volume.SlugVolume = 2e-3;
  observations::SlugComments noComments, commentH0, commentVolume;
  commentH0.H0 = 0.4;
  commentVolume.Volume = 2e-3;
  const std::vector<model::Observation> falling = {{1e-5, 0.45}, {1e-4, 0.3}};
  const std::vector<model::Observation> rising = {{1e-5, -0.45}, {1e-4, -0.3}};
  struct Row {
    const char* Name;
    observations::FileSettings Settings;
    observations::SlugComments Comments;
    std::vector<model::Observation> Points;
    double H0;
    control::H0Source Source;
  };
  const Row rows[] = {
      {"setting", h0, commentH0, falling, 0.5, control::H0Source::Setting},
      {"setting volume", volume, commentH0, falling, fromVolume, control::H0Source::SettingVolume},
      {"comment", none, commentH0, falling, 0.4, control::H0Source::Comment},
      {"comment volume", none, commentVolume, falling, fromVolume,
       control::H0Source::CommentVolume},
      {"first reading", none, noComments, falling, 0.45, control::H0Source::FirstReading},
      {"heads of a slug out", h0, noComments, rising, -0.5, control::H0Source::Setting},
      {"first reading NaN",
       none,
       noComments,
       {{1e-5, NAN}, {2e-5, 0}, {3e-5, 0.2}},
       0.2,
       control::H0Source::FirstReading},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    std::string why;
    const auto start = control::SlugH0Of(row.Settings, row.Comments, rc, row.Points, why);
    ASSERT_TRUE(start.has_value());
    EXPECT_DOUBLE_EQ(start->H0, row.H0);
    EXPECT_EQ(start->Source, row.Source);
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_LT(control::SlugH0Line("Well 1", *start).size(), 78u);
  }
  std::string why;
  // A volume without a usable rc gives way to the next source, and says so.
  const auto start = control::SlugH0Of(volume, commentH0, 0.0, falling, why);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->Source, control::H0Source::Comment);
  EXPECT_NE(why.find("CasingRad"), std::string::npos);
  // No reading to go by: no H0.
  EXPECT_FALSE(control::SlugH0Of(h0, noComments, rc, {{1e-5, 0}, {1e-4, NAN}}, why));
  EXPECT_FALSE(control::SlugH0Of(h0, noComments, rc, {}, why));
  // A first-reading line says that H0 was not given.
  EXPECT_NE(control::SlugH0Line("W", {0.45, control::H0Source::FirstReading}).find("first reading"),
            std::string::npos);

  std::vector<model::Observation> points = rising;
  control::NormaliseSlugReadings(points, -0.5);
  EXPECT_DOUBLE_EQ(points[0].Drawdown, 0.9);
  EXPECT_DOUBLE_EQ(points[1].Drawdown, 0.6);
}

// An under-damped record (H/H0 = e^(-t/2) cos(2 t), a damped oscillation) is told from an
// over-damped one with noise about 0 at its end.
TEST(SlugOscillation, AnUnderDampedRecordIsRecognised) {
  std::vector<model::Observation> under, over;
  for (int i = 0; i <= 60; ++i) {
    const double t = 0.1 * i;
    under.push_back({t, std::exp(-t / 2) * std::cos(2 * t)});
    over.push_back({t, std::exp(-t) + (i % 2 == 0 ? 0.02 : -0.02)});
  }
  const auto lowest = control::SlugOscillation(under);
  ASSERT_TRUE(lowest.has_value());
  EXPECT_LT(*lowest, -0.4);
  EXPECT_FALSE(control::SlugOscillation(over).has_value());
  // Below static from the start is a record of the other sign, not an oscillation.
  EXPECT_FALSE(control::SlugOscillation({{1, -0.5}, {2, -0.2}}).has_value());
  EXPECT_FALSE(control::SlugOscillation({}).has_value());

  control::ModelState state;
  state.SolutionType = model::SlugTest;
  state.Wells = {{"MW2", 20, under}};
  state.Wells[0].SlugH0 = 0.3;
  const std::vector<std::string> refusal = control::OscillatingSlugRefusal(state);
  ASSERT_EQ(refusal.size(), 1u);
  EXPECT_NE(refusal[0].find("MW2 oscillates"), std::string::npos) << refusal[0];
  EXPECT_LE(refusal[0].size(), 79u);
  state.SolutionType = model::Theis;
  EXPECT_TRUE(control::OscillatingSlugRefusal(state).empty());
  state.SolutionType = model::SlugTest;
  state.Wells[0].Points = over;
  EXPECT_TRUE(control::OscillatingSlugRefusal(state).empty());
}

// Hvorslev's line on ln(H/H0): an exponential record gives its T0 back whatever its
// intercept, over the window only; too few readings or a head that does not fall give none.
TEST(SlugTimeLag, TheBasicTimeLagOfAnExponentialRecord) {
  const double T0 = 2e-3, a = 0.9;
  std::vector<model::Observation> points = {{0, 1.5}};  // a spike above the window
  for (int i = 1; i <= 40; ++i) points.push_back({2e-4 * i, a * std::exp(-2e-4 * i / T0)});
  points.push_back({1.0, 0.5});  // after the window: not used
  const auto lag = fit::BasicTimeLag(points);
  ASSERT_TRUE(lag.has_value());
  EXPECT_NEAR(lag->T0, T0, 1e-12);
  EXPECT_NEAR(lag->Intercept, std::log(a), 1e-10);
  // 0.9 e^(-t/T0) is 0.85 at t = 1.14e-4 and 0.15 at t = 3.58e-3: readings 1 to 17.
  EXPECT_EQ(lag->Points, 17);
  EXPECT_DOUBLE_EQ(lag->FirstTime, 2e-4);
  EXPECT_DOUBLE_EQ(lag->LastTime, 17 * 2e-4);
  const auto narrow = fit::BasicTimeLag(points, {0.5, 0.3});
  ASSERT_TRUE(narrow.has_value());
  EXPECT_NEAR(narrow->T0, T0, 1e-12);
  EXPECT_LT(narrow->Points, 17);
  EXPECT_FALSE(fit::BasicTimeLag({{1, 0.5}, {2, 0.4}}).has_value());
  EXPECT_FALSE(fit::BasicTimeLag({{1, 0.3}, {2, 0.4}, {3, 0.5}}, {0.9, 0.1}).has_value());
  EXPECT_FALSE(fit::BasicTimeLag({{1, NAN}, {2, 0.4}, {NAN, 0.3}, {3, -1}}).has_value());

  // rc 0.025 m, R 0.05 m, Le 1.5 m, T0 1e-3 day: K = pi rc^2 / (F T0), F = 2 pi Le / ln(Le/R).
  const double F = 2 * std::numbers::pi * 1.5 / std::log(1.5 / 0.05);
  EXPECT_NEAR(fit::HvorslevConductivity(1e-3, 0.025, 0.05, 1.5),
              std::numbers::pi * 0.025 * 0.025 / (F * 1e-3), 1e-12);
  EXPECT_TRUE(std::isnan(fit::HvorslevConductivity(0, 0.025, 0.05, 1.5)));
  EXPECT_TRUE(std::isnan(fit::HvorslevConductivity(1e-3, 0.025, 0.05, 0.04)));
  EXPECT_TRUE(std::isnan(fit::HvorslevConductivity(1e-3, NAN, 0.05, 1.5)));
}

// Keys [ and ]: the window moves by 0.05 of H/H0, its width kept, and back again exactly;
// the band line follows it; at the ends, and for a record of drawdowns, a line says why not.
TEST(SlugTimeLag, TheKeysMoveTheWindow) {
  control::ModelState state;
  state.SolutionType = model::SlugTest;
  state.ParamSet = Truth;
  state.Wells = {{"MW1", 20, Record(model::SlugTest, Truth, 1e-5, 2e-2, 40).Points}};
  state.Wells[0].SlugH0 = 0.6;
  const auto bandLine = [&state] {
    std::vector<display::BandLine> lines;
    control::AppendTimeLagLine(state, lines);
    return lines.size() == 1 ? lines[0].Text : std::string();
  };
  EXPECT_NE(bandLine().find("H/H0 0.85-0.15"), std::string::npos) << bandLine();
  control::MoveTimeLagWindow(state, false);
  EXPECT_DOUBLE_EQ(state.TimeLagWindow.Upper, 0.8);
  EXPECT_DOUBLE_EQ(state.TimeLagWindow.Lower, 0.1);
  EXPECT_NE(bandLine().find("H/H0 0.8-0.1"), std::string::npos) << bandLine();
  EXPECT_LE(bandLine().size(), 79u);
  control::MoveTimeLagWindow(state, true);
  EXPECT_EQ(state.TimeLagWindow.Upper, 0.85);
  EXPECT_EQ(state.TimeLagWindow.Lower, 0.15);
  EXPECT_TRUE(state.KeyMessages.empty());
  for (int i = 0; i < 10; ++i) control::MoveTimeLagWindow(state, true);
  EXPECT_EQ(state.TimeLagWindow.Upper, 1.0);
  EXPECT_EQ(state.TimeLagWindow.Lower, 0.3);
  ASSERT_FALSE(state.KeyMessages.empty());
  EXPECT_NE(state.KeyMessages.back().Text.find("earliest"), std::string::npos);
  for (int i = 0; i < 30; ++i) control::MoveTimeLagWindow(state, false);
  EXPECT_EQ(state.TimeLagWindow.Lower, 0.05);
  EXPECT_NE(state.KeyMessages.back().Text.find("latest"), std::string::npos);
  // The window runs off the record's readings: the band says so.
  state.Wells[0].Points.resize(5);
  EXPECT_NE(bandLine().find("too few readings"), std::string::npos) << bandLine();

  state.KeyMessages.clear();
  state.Wells[0].SlugH0 = 0;
  const fit::TimeLagWindow before = state.TimeLagWindow;
  control::MoveTimeLagWindow(state, true);
  EXPECT_EQ(state.TimeLagWindow.Upper, before.Upper);
  ASSERT_EQ(state.KeyMessages.size(), 1u);
  EXPECT_NE(state.KeyMessages[0].Text.find("slug record"), std::string::npos);
  EXPECT_TRUE(bandLine().empty());
  EXPECT_TRUE(control::TimeLagKeys().test('[') && control::TimeLagKeys().test(']'));
}

// Hvorslev's line lies on e^(a - t/T0) across the window, and is drawn only where the
// observed points of a slug record are.
TEST(SlugTimeLag, TheLineOverTheWindow) {
  control::ModelState state;
  state.SolutionType = model::SlugTest;
  state.ParamSet = Truth;
  state.ShowObserved = true;
  state.Wells = {{"MW1", 20, Record(model::SlugTest, Truth, 1e-5, 2e-2, 40).Points}};
  state.Wells[0].SlugH0 = 0.6;
  const auto lag = control::TimeLagOf(state, state.Wells[0]);
  ASSERT_TRUE(lag.has_value());
  const std::vector<model::Observation> line = control::TimeLagLinePoints(state);
  ASSERT_EQ(line.size(), static_cast<std::size_t>(control::TimeLagLineSamples));
  EXPECT_DOUBLE_EQ(line.front().Time, lag->Lag.FirstTime);
  EXPECT_NEAR(line.back().Time, lag->Lag.LastTime, 1e-15);
  for (const model::Observation& p : line)
    EXPECT_NEAR(p.Drawdown, std::exp(lag->Lag.Intercept - p.Time / lag->Lag.T0), 1e-14);
  // The figure draws it too, with its own legend entry.
  const auto named = [](const display::FigureContent& content) {
    for (const display::LineSeries& line : content.WellLines)
      if (line.Name == "Hvorslev line") return line.Points.size();
    return std::size_t{0};
  };
  EXPECT_EQ(named(control::FigureContentOf(state)), line.size());
  state.DistanceMode = true;
  EXPECT_TRUE(control::TimeLagLinePoints(state).empty());
  state.DistanceMode = false;
  state.SolutionType = model::Theis;
  EXPECT_TRUE(control::TimeLagLinePoints(state).empty());
}

// Van Rooy's (1988) closed form of Bouwer and Rice's A, B and C: the published polynomials
// evaluated apart (python, to 15 digits), rising with Le/rw across the 1976 curves' range
// as the curves do, and nothing outside it.
TEST(SlugBouwerRice, TheCurvesInClosedForm) {
  struct Case {
    double ratio, A, B, C;
  };
  const Case cases[] = {{4, 1.61218288261707, 0.257761065778893, 0.950803586647296},
                        {10, 1.817654153173, 0.288441455638, 1.18559548341},
                        {50, 3.049249665625, 0.48800432375, 2.64968713125},
                        {100, 4.2906733, 0.72517828, 4.2483141},
                        {500, 8.0760625, 2.128175, 10.6183125},
                        {1000, 9.052, 2.8309, 12.213}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const fit::BouwerRiceCurves curves = fit::VanRooyCurves(c.ratio);
    EXPECT_NEAR(curves.A, c.A, 1e-12 * c.A);
    EXPECT_NEAR(curves.B, c.B, 1e-12 * c.B);
    EXPECT_NEAR(curves.C, c.C, 1e-12 * c.C);
  }
  fit::BouwerRiceCurves last = fit::VanRooyCurves(1);
  for (double x = 1.5; x <= 1000; x *= 1.5) {
    const fit::BouwerRiceCurves next = fit::VanRooyCurves(x);
    EXPECT_GT(next.A, last.A) << x;
    EXPECT_GT(next.B, last.B) << x;
    EXPECT_GT(next.C, last.C) << x;
    last = next;
  }
  for (double x : {0.5, 1001.0, double(NAN), double(INFINITY)})
    EXPECT_TRUE(std::isnan(fit::VanRooyCurves(x).A)) << x;
}

// ln(Re/rw) of eq. 8 (a screen above the base, ln((b - Lw)/rw) held at 6) and eq. 9 (a
// screen reaching it), written out here from A, B and C; what is out of reach gives NaN.
TEST(SlugBouwerRice, TheEffectiveRadius) {
  // rw 0.05 m, Le 1.5 m (Le/rw = 30), Lw 4 m, b 10 m: ln((b - Lw)/rw) = ln 120 = 4.79.
  const fit::BouwerRiceCurves at30 = fit::VanRooyCurves(30);
  const double partial = 1 / (1.1 / std::log(4 / 0.05) + (at30.A + at30.B * std::log(120.0)) / 30);
  EXPECT_NEAR(fit::BouwerRiceLogRadius(0.05, 1.5, 4, 10), partial, 1e-14);
  // b 100 m: ln(96 / 0.05) = 7.56, held at 6.
  const double deep = 1 / (1.1 / std::log(4 / 0.05) + (at30.A + at30.B * 6) / 30);
  EXPECT_NEAR(fit::BouwerRiceLogRadius(0.05, 1.5, 4, 100), deep, 1e-14);
  const double full = 1 / (1.1 / std::log(4 / 0.05) + at30.C / 30);
  EXPECT_NEAR(fit::BouwerRiceLogRadius(0.05, 1.5, 4, 4), full, 1e-14);
  const char* why = "";
  for (const auto& [rw, Le, Lw, b] :
       std::vector<std::array<double, 4>>{{0.05, 5, 4, 10},
                                          {0.05, 1.5, 12, 10},
                                          {0.05, 0.01, 4, 10},
                                          {0.05, 80, 90, 100},
                                          {0, 1.5, 4, 10},
                                          {NAN, 1.5, 4, 10},
                                          {0.05, 1.5, INFINITY, 10}}) {
    EXPECT_TRUE(std::isnan(fit::BouwerRiceLogRadius(rw, Le, Lw, b, &why))) << Le << " " << Lw;
    EXPECT_NE(std::string(why), "");
  }
  EXPECT_TRUE(std::isnan(fit::BouwerRiceConductivity(1e-3, 0, 2, 1.5)));
  EXPECT_TRUE(std::isnan(fit::BouwerRiceConductivity(NAN, 0.04, 2, 1.5)));
}

// A straight line ln(H/H0) = -t/T0 made from a known K gives K back, in the band line and
// in KelmoFit.csv's rows, over the same window as Hvorslev's; without a screen bottom depth
// neither appears, and without the other settings the band says what is missing.
TEST(SlugBouwerRice, KOfAStraightLineOfKnownK) {
  const double K = 1.3, rc = 0.04, rw = 0.05, Le = 1.5, Lw = 4, b = 10;
  const double logRadius =
      1 / (1.1 / std::log(Lw / rw) +
           (fit::VanRooyCurves(Le / rw).A + fit::VanRooyCurves(Le / rw).B * std::log(120.0)) /
               (Le / rw));
  const double T0 = rc * rc * logRadius / (2 * Le * K);
  control::ModelState state;
  state.SolutionType = model::SlugTest;
  state.ParamSet = Truth;
  state.ShowObserved = true;
  std::vector<model::Observation> points;
  for (int i = 0; i < 60; ++i) points.push_back({T0 * 0.05 * i, std::exp(-0.05 * i)});
  state.Wells = {{"MW1", 20, points}};
  state.Wells[0].SlugH0 = 0.6;
  const auto band = [&state] {
    std::vector<display::BandLine> lines;
    control::AppendBouwerRiceLine(state, lines);
    return lines.empty() ? std::string() : lines[0].Text;
  };
  EXPECT_FALSE(control::BouwerRiceOf(state, state.Wells[0]).has_value());
  EXPECT_EQ(band(), "");
  EXPECT_EQ(control::WithTimeLagRows("x\r\n", state).find("bouwer"), std::string::npos);

  state.ScreenBottomDepth = Lw;
  EXPECT_NE(band().find("needs screen length and aquifer thickness"), std::string::npos);
  state.ScreenLength = Le;
  state.AquiferThickness = b;
  const auto br = control::BouwerRiceOf(state, state.Wells[0]);
  ASSERT_TRUE(br.has_value());
  EXPECT_NEAR(br->LogRadius, logRadius, 1e-14);
  EXPECT_NEAR(br->K, K, 1e-10);
  const auto hvorslev = control::TimeLagOf(state, state.Wells[0]);
  ASSERT_TRUE(hvorslev.has_value());
  EXPECT_EQ(br->Lag.FirstTime, hvorslev->Lag.FirstTime);
  EXPECT_EQ(br->Lag.LastTime, hvorslev->Lag.LastTime);
  // ln(Re/rw) = 1 / (1.1 / ln 80 + (2.4625 + 0.38931 ln 120) / 30) = 2.53.
  EXPECT_EQ(band(), "Bouwer-Rice: ln(Re/rw) = 2.53, K = 1.3 m/d (same window)");
  const std::string rows = control::WithTimeLagRows("x\r\n", state);
  EXPECT_NE(rows.find("bouwer_rice_ln_Re_rw,"), std::string::npos) << rows;
  const auto at = rows.find("bouwer_rice_K,");
  ASSERT_NE(at, std::string::npos) << rows;
  EXPECT_NEAR(std::strtod(rows.c_str() + at + 14, nullptr), K, 1e-10);
  // A screen longer than its depth below the water table: the band says why, no K row.
  state.ScreenLength = 5;
  EXPECT_NE(band().find("Le above Lw"), std::string::npos) << band();
  EXPECT_EQ(control::WithTimeLagRows("x\r\n", state).find("bouwer_rice_K"), std::string::npos);
  state.SolutionType = model::Theis;
  EXPECT_EQ(band(), "");
}

TEST(SlugSettings, ScreenBottomDepth) {
  const control::Settings good = control::ParseSettings("screen bottom depth = 400 cm\n", 17);
  EXPECT_TRUE(good.Messages.empty());
  ASSERT_TRUE(good.ScreenBottomDepth.has_value());
  EXPECT_DOUBLE_EQ(*good.ScreenBottomDepth, 4);
  for (const char* text : {"screen bottom depth = -1 m\n", "screen bottom depth = nan m\n",
                           "[file a]\nscreen bottom depth = 1 m\n"}) {
    SCOPED_TRACE(text);
    const control::Settings bad = control::ParseSettings(text, 17);
    EXPECT_FALSE(bad.ScreenBottomDepth.has_value());
    EXPECT_EQ(bad.Messages.size(), 1u);
  }
}

TEST(SlugSettings, ScreenLengthAndTimeLagWindow) {
  const control::Settings good =
      control::ParseSettings("screen length = 150 cm\ntime lag window = 0.7 0.2\n", 17);
  EXPECT_TRUE(good.Messages.empty());
  ASSERT_TRUE(good.ScreenLength && good.TimeLagWindow);
  EXPECT_DOUBLE_EQ(*good.ScreenLength, 1.5);
  EXPECT_EQ(good.TimeLagWindow->first, 0.7);
  EXPECT_EQ(good.TimeLagWindow->second, 0.2);
  for (const char* text : {"screen length = 0 m\n", "time lag window = 0.2 0.7\n",
                           "time lag window = 0.7\n", "time lag window = 1.5 0.2\n",
                           "time lag window = 0.7 nan\n", "[file a]\nscreen length = 1 m\n"}) {
    SCOPED_TRACE(text);
    const control::Settings bad = control::ParseSettings(text, 17);
    EXPECT_FALSE(bad.ScreenLength || bad.TimeLagWindow);
    EXPECT_EQ(bad.Messages.size(), 1u);
  }
}

// Key D on a slug record: the head falls, so the derivative is drawn as -d(H/H0)/d ln t,
// which rises to about 0.3 near beta = 1 (the model's and the data's alike).
TEST(SlugDerivative, IsDrawnAboveZero) {
  control::ModelState state;
  state.SolutionType = model::SlugTest;
  state.ParamSet = Truth;
  state.StartTime = 1e-5;
  state.ShowDerivative = true;
  state.ShowObserved = true;
  state.Wells = {{"MW1", 20, Record(model::SlugTest, Truth, 1e-5, 2e-2, 40).Points}};
  state.Wells[0].SlugH0 = 0.6;
  const double top = control::DerivativeTop(state, 0.0);
  EXPECT_GT(top, 0.25);
  EXPECT_LT(top, 0.5);
  std::vector<display::BandLine> lines;
  control::AppendDerivativeLine(state, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].Text.find("-d(H/H0)/d ln t"), std::string::npos) << lines[0].Text;
}

TEST(SlugSettings, ReadH0AndTheSlugVolume) {
  struct Row {
    const char* Name;
    const char* Value;
    observations::SettingResult Result;
    std::optional<double> H0, Volume;
  };
  using observations::SettingResult;
  const Row rows[] = {
      {"H0", "0.5 m", SettingResult::Set, 0.5, {}},
      {"h0", "-30 cm", SettingResult::Set, -0.3, {}},
      {"H0", "1 ft", SettingResult::Set, 0.3048, {}},
      {"H0", "0", SettingResult::Bad, {}, {}},
      {"H0", "nan", SettingResult::Bad, {}, {}},
      {"H0", "0.5 kg", SettingResult::Bad, {}, {}},
      {"slug volume", "3.9 L", SettingResult::Set, {}, 3.9e-3},
      {"Slug_Volume", "0.002 m3", SettingResult::Set, {}, 2e-3},
      {"slug-volume", "2 m^3", SettingResult::Set, {}, 2.0},
      {"slug volume", "1 gal", SettingResult::Set, {}, 3.785411784e-3},
      {"slug volume", "500 ml", SettingResult::Set, {}, 5e-4},
      {"slug volume", "-1 L", SettingResult::Bad, {}, {}},
      {"slug volume", "1e400 m3", SettingResult::Bad, {}, {}},
      {"slug volume", "", SettingResult::Bad, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Name) + " = " + row.Value);
    observations::FileSettings settings;
    std::string why;
    EXPECT_EQ(observations::SetFileSetting(settings, row.Name, row.Value, why), row.Result);
    ASSERT_EQ(settings.SlugH0.has_value(), row.H0.has_value());
    ASSERT_EQ(settings.SlugVolume.has_value(), row.Volume.has_value());
    if (row.H0) EXPECT_DOUBLE_EQ(*settings.SlugH0, *row.H0);
    if (row.Volume) EXPECT_DOUBLE_EQ(*settings.SlugVolume, *row.Volume);
    EXPECT_EQ(settings.Any(), row.Result == SettingResult::Set);
    if (row.Result == SettingResult::Bad) EXPECT_FALSE(why.empty());
  }
  observations::FileSettings over, under;
  under.SlugH0 = 0.5;
  under.SlugVolume = 1e-3;
  over.SlugH0 = 0.25;
  const observations::FileSettings both = observations::Overlay(over, under);
  EXPECT_EQ(both.SlugH0, 0.25);
  EXPECT_EQ(both.SlugVolume, 1e-3);
}

TEST(SlugSettings, CommentLinesOfTheRecord) {
  const observations::SlugComments found = observations::ReadSlugComments(
      "# well = W1\r\n#H0 = 0.5 m\r\n# Slug volume = 3 L\n# H0 = nonsense\n"
      "time,head\n0.001,0.4\n# H0=40 cm\n");
  EXPECT_EQ(found.H0, 0.4);
  EXPECT_EQ(found.Volume, 3e-3);
  ASSERT_EQ(found.Messages.size(), 1u);
  EXPECT_NE(found.Messages[0].find("line 4"), std::string::npos) << found.Messages[0];
  // Many bad lines say so a few times only; a file with none of them finds nothing.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "# H0 = ?\n";
  EXPECT_LE(observations::ReadSlugComments(many).Messages.size(), 3u);
  const observations::SlugComments nothing = observations::ReadSlugComments("time,s\n1,2\n");
  EXPECT_FALSE(nothing.H0 || nothing.Volume);
  EXPECT_TRUE(nothing.Messages.empty());
}

TEST(SlugSettings, AquiferThicknessIsARunSetting) {
  const control::Settings good = control::ParseSettings("aquifer thickness = 12 ft\n", 17);
  ASSERT_TRUE(good.AquiferThickness.has_value());
  EXPECT_DOUBLE_EQ(*good.AquiferThickness, 12 * 0.3048);
  EXPECT_TRUE(good.Messages.empty());
  for (const char* text : {"aquifer thickness = -3 m\n", "aquifer thickness = x\n",
                           "[file a.txt]\naquifer thickness = 3 m\n"}) {
    SCOPED_TRACE(text);
    const control::Settings bad = control::ParseSettings(text, 17);
    EXPECT_FALSE(bad.AquiferThickness.has_value());
    ASSERT_EQ(bad.Messages.size(), 1u);
    EXPECT_NE(bad.Messages[0].find("aquifer thickness"), std::string::npos) << bad.Messages[0];
  }
}

TEST(SlugFitTable, KIsTOverTheThickness) {
  const std::string table =
      "quantity,value,standard_error,unit\r\nTrans,2,0.25,m2/day\r\nStorage,1e-4,held,-\r\n";
  EXPECT_EQ(control::WithConductivityRow(table, 4.0),
            "quantity,value,standard_error,unit\r\nTrans,2,0.25,m2/day\r\nK,0.5,0.0625,m/day\r\n"
            "Storage,1e-4,held,-\r\n");
  EXPECT_EQ(control::WithConductivityRow(
                "quantity,value,standard_error,unit\r\nTrans,2,held,m2/day\r\n", 4.0),
            "quantity,value,standard_error,unit\r\nTrans,2,held,m2/day\r\nK,0.5,held,m/day\r\n");
  EXPECT_EQ(control::WithConductivityRow(table, std::nullopt), table);
  EXPECT_EQ(control::WithConductivityRow(table, 0.0), table);
  EXPECT_EQ(control::WithConductivityRow("quantity,value\r\n", 4.0), "quantity,value\r\n");
}

// The radii and a start for T and S on lines 4, 5, 10 and 11.
std::string SlugParameterFile(const std::string& lineSixteen, const std::string& settings) {
  return test::ParameterFile({{1, "Slug"},
                              {4, "1"},
                              {5, "0.0005"},
                              {10, "0.05"},
                              {11, "0.04"},
                              {13, "0.00001"},
                              {16, lineSixteen}}) +
         settings;
}

// Key 8 on one record whose H0 is a comment of its file: T and S back, K = T / b.
TEST(SlugProgram, KeyEightFitsARecordOfHeads) {
  test::HeadlessRun run;
  run.Write("KelmoIn.txt", SlugParameterFile("slug.txt", "aquifer thickness = 4 m\r\n"));
  run.Write("slug.txt", HeadFile("# well = MW1\n# H0 = 0.6 m\n",
                                 Record(model::SlugTest, Truth, 1e-5, 2e-2, 40), 0.6));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("H0 = 0.6 m of its file"), std::string::npos) << run.Stdout;
  ASSERT_TRUE(run.Has("KelmoFit.csv")) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  for (const auto& [label, s] : {std::pair{"Trans", slot::Trans}, {"Storage", slot::Storage}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(values.contains(label)) << run.File("KelmoFit.csv");
    EXPECT_NEAR(std::stod(values.at(label)), Truth[s], 1e-5 * Truth[s]);
  }
  ASSERT_TRUE(values.contains("K")) << run.File("KelmoFit.csv");
  EXPECT_NEAR(std::stod(values.at("K")), Truth[slot::Trans] / 4, 1e-5 * Truth[slot::Trans] / 4);
  EXPECT_EQ(values.at("points"), "40");
}

// Bouwer and Rice through the program: the screen bottom depth of KelmoIn.txt with the
// screen length and thickness gives their K beside Hvorslev's, from the same line, so that
// the two stand as ln(Re/rw) to ln(Le/rw).
TEST(SlugProgram, BouwerRiceBesideHvorslev) {
  test::HeadlessRun run;
  run.Write("KelmoIn.txt", SlugParameterFile("slug.txt",
                                             "aquifer thickness = 10 m\r\nscreen length = 1.5 m\r\n"
                                             "screen bottom depth = 4 m\r\n"));
  run.Write("slug.txt", HeadFile("# well = MW1\n# H0 = 0.6 m\n",
                                 Record(model::SlugTest, Truth, 1e-5, 2e-2, 40), 0.6));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("Bouwer-Rice slug.txt: ln(Re/rw) = "), std::string::npos) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  for (const char* row : {"hvorslev_K", "bouwer_rice_ln_Re_rw", "bouwer_rice_K"})
    ASSERT_TRUE(values.contains(row)) << row << "\n" << run.File("KelmoFit.csv");
  const fit::BouwerRiceCurves at30 = fit::VanRooyCurves(30);
  const double logRadius =
      1 / (1.1 / std::log(4 / 0.05) + (at30.A + at30.B * std::log(6 / 0.05)) / 30);
  EXPECT_NEAR(std::stod(values.at("bouwer_rice_ln_Re_rw")), logRadius, 1e-12);
  EXPECT_NEAR(std::stod(values.at("bouwer_rice_K")) / std::stod(values.at("hvorslev_K")),
              logRadius / std::log(30.0), 1e-12);
}

// A well screen stands for the straight-line methods' screen length and bottom depth where
// those are not given: 2.5 to 4 m gives the rows of Le = 1.5 m, Lw = 4 m to the digit. Given
// beside it and different, the methods' own settings are used and a line says so.
TEST(SlugProgram, TheWellScreenGivesTheStraightLineMethodsTheirScreen) {
  const auto rows = [](const std::string& settings, std::string* out = nullptr) {
    test::HeadlessRun run;
    run.Write("KelmoIn.txt",
              SlugParameterFile("slug.txt", "aquifer thickness = 10 m\r\n" + settings));
    run.Write("slug.txt", HeadFile("# well = MW1\n# H0 = 0.6 m\n",
                                   Record(model::SlugTest, Truth, 1e-5, 2e-2, 40), 0.6));
    EXPECT_EQ(run.Keys("7 Esc"), 0) << run.Stdout;
    if (out != nullptr) *out = run.Stdout;
    std::map<std::string, std::string> kept;
    for (const auto& [label, value] : FitValues(run.File("KelmoFit.csv")))
      if (label.rfind("hvorslev_", 0) == 0 || label.rfind("bouwer_rice_", 0) == 0)
        kept[label] = value;
    return kept;
  };
  const auto given = rows("screen length = 1.5 m\r\nscreen bottom depth = 4 m\r\n");
  ASSERT_TRUE(given.contains("bouwer_rice_K") && given.contains("hvorslev_K"));
  EXPECT_EQ(rows("well screen = 2.5 4 m\r\n"), given);
  std::string said;
  EXPECT_EQ(
      rows("screen length = 1.5 m\r\nscreen bottom depth = 4 m\r\nwell screen = 2 5 m\r\n", &said),
      given);
  EXPECT_NE(said.find("screen length 1.5 m is not the well screen's 3 m: Hvorslev and "
                      "Bouwer-Rice take the screen length"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("screen bottom depth 4 m is not the well screen's bottom at 5 m"),
            std::string::npos)
      << said;
}

// Two records of one well jointly: one H0 from a [file] section, one from the slug volume
// of KelmoIn.txt and rc.
TEST(SlugProgram, KeyEightFitsTwoRecordsJointly) {
  const double rc = 0.04, volume = 2e-3;
  const double h0 = volume / (std::numbers::pi * rc * rc);
  test::HeadlessRun run;
  run.Write("KelmoIn.txt", SlugParameterFile("a.txt;b.txt",
                                             "slug volume = 2 L\r\n"
                                             "[file a.txt]\r\nH0 = 0.6 m\r\n"));
  run.Write("a.txt", HeadFile("# well = A\n", Record(model::SlugTest, Truth, 1e-5, 2e-2, 30), 0.6));
  run.Write("b.txt", HeadFile("# well = B\n", Record(model::SlugTest, Truth, 2e-5, 1e-2, 20), h0));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("from the slug volume"), std::string::npos) << run.Stdout;
  EXPECT_EQ(run.Stdout.find("no r in its file"), std::string::npos) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  for (const auto& [label, s] : {std::pair{"Trans", slot::Trans}, {"Storage", slot::Storage}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(values.contains(label)) << run.File("KelmoFit.csv");
    EXPECT_NEAR(std::stod(values.at(label)), Truth[s], 1e-5 * Truth[s]);
  }
  EXPECT_EQ(values.at("points"), "50");
  EXPECT_FALSE(values.contains("K"));
}

// examples/slug/slug.txt: the slug record of Truth with H0 0.6 m, 40 readings log-even from
// 1 s to 30 min after the slug, with 3 mm (0.5 % of H0) of Gaussian noise from a 64-bit
// linear congruential generator (Box-Muller), so that the same bytes come every time.
std::string SlugExampleRecord() {
  constexpr double H0 = 0.6, Noise = 0.003, Second = 1.0 / 86400;
  std::uint64_t state = 20270102;
  const auto uniform = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return ((state >> 11) + 0.5) / 9007199254740992.0;
  };
  std::string text =
      "# Slug test, synthetic: Cooper et al. (1967) with T = 2 m2/d, S = 1e-4,\n"
      "# rw = 0.05 m, rc = 0.04 m; 3 mm of Gaussian noise (SlugFitTest.cpp makes it)\n"
      "# well = MW1\n# H0 = 0.6 m\ntime (s); head change (m)\n";
  char line[64];
  for (int i = 0; i < 40; ++i) {
    const double seconds = std::pow(1800.0, i / 39.0);
    const double h = solutions::ComputeDrawdown(model::SlugTest, Truth, 20, seconds * Second);
    const double gauss =
        std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform());
    std::snprintf(line, sizeof line, "%.2f; %.4f\n", seconds, H0 * h + Noise * gauss);
    text += line;
  }
  return text;
}

const std::filesystem::path ExampleFolder =
    std::filesystem::path(KELMO_SOURCE_DIR) / "examples/slug";

// KELMO_WRITE_SLUG_EXAMPLE=1 writes the record afresh.
TEST(SlugProgram, TheExampleRecordIsMadeAgain) {
  if (std::getenv("KELMO_WRITE_SLUG_EXAMPLE") != nullptr)
    std::ofstream(ExampleFolder / "slug.txt", std::ios::binary) << SlugExampleRecord();
  EXPECT_EQ(test::ReadAll(ExampleFolder / "slug.txt"), SlugExampleRecord());
}

// The example folder: its record fitted to within three standard errors; H0 from its
// comment line, said on the screen.
TEST(SlugProgram, TheExampleFolderFits) {
  const std::filesystem::path& folder = ExampleFolder;
  ASSERT_TRUE(std::filesystem::exists(folder / "KelmoIn.txt"));
  test::HeadlessRun run;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file())
      run.Write(entry.path().filename().string(), test::ReadAll(entry.path()));
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("H0 = 0.6 m of its file"), std::string::npos) << run.Stdout;
  const auto values = FitValues(run.File("KelmoFit.csv"));
  ASSERT_TRUE(values.contains("Trans")) << run.File("KelmoFit.csv");
  const auto errors = StandardErrors(run.File("KelmoFit.csv"));
  for (const auto& [label, truth] : {std::pair{"Trans", 2.0}, {"Storage", 1e-4}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(errors.contains(label)) << run.File("KelmoFit.csv");
    EXPECT_LT(std::fabs(std::stod(values.at(label)) - truth), 3 * std::stod(errors.at(label)));
  }
  EXPECT_TRUE(values.contains("K"));
  // Hvorslev's line beside the fit, with its window and its K from the screen length.
  for (const char* row :
       {"hvorslev_T0", "hvorslev_window_start", "hvorslev_window_end", "hvorslev_K"}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(values.contains(row)) << run.File("KelmoFit.csv");
    EXPECT_GT(std::stod(values.at(row)), 0.0);
  }
  EXPECT_NE(run.Stdout.find("Hvorslev slug.txt: T0 = "), std::string::npos) << run.Stdout;
  // And Bouwer and Rice's from the screen bottom depth.
  ASSERT_TRUE(values.contains("bouwer_rice_K")) << run.File("KelmoFit.csv");
  EXPECT_GT(std::stod(values.at("bouwer_rice_K")), 0.0);
}

// Through the program: the band says so at start, and key 8 is refused.
TEST(SlugProgram, KeyEightRefusesAnOscillatingRecord) {
  test::HeadlessRun run;
  std::string record = "# H0 = 0.3 m\ntime (s),head change (m)\n";
  char line[64];
  for (int i = 1; i <= 60; ++i) {
    const double t = 0.5 * i;
    std::snprintf(line, sizeof line, "%.1f,%.5f\n", t, 0.3 * std::exp(-t / 8) * std::cos(t / 2));
    record += line;
  }
  run.Write("KelmoIn.txt", SlugParameterFile("osc.txt", ""));
  run.Write("osc.txt", record);
  ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("oscillates"), std::string::npos) << run.Stdout;
  // Key 7 writes the model as it stands: the start of line 4, no fit's standard error.
  const auto values = FitValues(run.File("KelmoFit.csv"));
  ASSERT_TRUE(values.contains("Trans")) << run.File("KelmoFit.csv");
  EXPECT_EQ(values.at("Trans"), "1");
  EXPECT_FALSE(StandardErrors(run.File("KelmoFit.csv")).contains("Trans"));
}

// A slug run drops a pumping schedule, which H/H0 does not follow; a record that gives its
// H0 is a slug record under any solution, and one that gives none is not, unless line 1
// names a slug solution.
TEST(SlugProgram, WhatMakesASlugRun) {
  const fit::WellObservations record = Record(model::SlugTest, Truth, 1e-5, 2e-2, 30);
  {
    test::HeadlessRun run;
    run.Write("KelmoIn.txt", SlugParameterFile("s.txt", "schedule = 0 100; 0.01 0\r\n"));
    run.Write("s.txt", HeadFile("# H0 = 0.6 m\n", record, 0.6));
    ASSERT_EQ(run.Keys("8 7 Esc"), 0) << run.Stdout;
    EXPECT_NE(run.Stdout.find("follows no pumping schedule"), std::string::npos) << run.Stdout;
    const auto values = FitValues(run.File("KelmoFit.csv"));
    EXPECT_NEAR(std::stod(values.at("Trans")), Truth[slot::Trans], 1e-5 * Truth[slot::Trans]);
  }
  for (const bool givesH0 : {true, false}) {
    SCOPED_TRACE(givesH0);
    test::HeadlessRun run;
    std::string parameters = SlugParameterFile("s.txt", "");
    parameters.replace(0, 4, "Theis");
    run.Write("KelmoIn.txt", parameters);
    run.Write("s.txt", HeadFile(givesH0 ? "# H0 = 0.6 m\n" : "", record, 0.6));
    ASSERT_EQ(run.Keys("Esc"), 0) << run.Stdout;
    EXPECT_EQ(run.Stdout.find("shown as H/H0") != std::string::npos, givesH0) << run.Stdout;
  }
}

// On the screen: the line in light red inside the plot box, moved by key ]; none under
// a drawdown solution.
TEST(SlugProgram, TheTimeLagLineIsDrawn) {
  test::HeadlessRun run;
  run.Write("KelmoIn.txt", SlugParameterFile("slug.txt", ""));
  run.Write("slug.txt",
            HeadFile("# H0 = 0.6 m\n", Record(model::SlugTest, Truth, 1e-5, 2e-2, 40), 0.6));
  ASSERT_EQ(run.Keys("shot:a.png ] shot:b.png 3 1 shot:c.png Esc"), 0) << run.Stdout;
  const auto redInBox = [&run](const char* name) {
    const imagefiles::PngFile png = run.Shot(name);
    int count = 0;
    if (!png.Ok || png.Indices.size() < 640u * 480u) return -1;
    for (int y = display::BoxTop; y <= display::BoxBottom; ++y)
      for (int x = display::BoxLeft; x <= display::BoxRight; ++x)
        if (png.Indices[static_cast<std::size_t>(y) * 640 + x] == control::TimeLagLineColour)
          ++count;
    return count;
  };
  const int a = redInBox("a.png"), b = redInBox("b.png");
  EXPECT_GT(a, 50);
  EXPECT_GT(b, 50);
  EXPECT_NE(run.Shot("a.png").Indices, run.Shot("b.png").Indices);
  EXPECT_EQ(redInBox("c.png"), 0);
}

}  // namespace
}  // namespace kelmo
