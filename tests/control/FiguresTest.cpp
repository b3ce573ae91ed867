// The figures of key 0 from the model state: the model line is the Theis drawdown over
// the figure's abscissa axis (against Boost.Math's exponential integral), smooth at print
// size; the observed points, and the legend in symbols with units; the files are
// replaced whole, and a file that cannot be written keeps its older self and says so in
// the band.

#include "control/Figures.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "control/Fakes.h"
#include "control/KeyReader.h"
#include "control/PlotRanges.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {
namespace {

// The fonts cairo looked up are let go at the end, as the programs do before they exit.
class FontRelease : public ::testing::Environment {
 public:
  void TearDown() override { platform::ReleaseFigureFonts(); }
};
const auto* const Release = ::testing::AddGlobalTestEnvironment(new FontRelease);

using test::FakeFileSystem;
using test::FakePlatform;
namespace slot = model::slot;

// The Theis drawdown Q / (4 pi T) E1(r^2 S / (4 T t)) with Boost's E1, and what our W(u)
// may differ from it by: 2.3e-7 below u = 1, 5.1e-5 relative above (its stated bounds).
struct Reference {
  double Drawdown, Tolerance;
};
Reference TheisReference(const model::ParamSet& p, double r, double t) {
  const double factor = p[slot::DischRate] / (4 * std::numbers::pi * p[slot::Trans]);
  const double u = r * r * p[slot::Storage] / (4 * p[slot::Trans] * t);
  const double w = u > 700 ? 0.0 : boost::math::expint(1, u);
  return {factor * w, factor * (2.5e-7 + 5.2e-5 * w)};
}

std::vector<std::string> Lines(const display::FigureContent& c) { return c.Legend; }

TEST(FigureContent, ModelLineIsTheDrawdownSampledEvenlyOverThePlotRange) {
  struct Case {
    const char* Name;
    model::GraphType Scale;
    bool Distance;
    display::PlotRange Range;
  };
  const Case Cases[] = {
      {"semilog time", model::Semilog, false, {0.01, 1000, 0, 2}},
      {"log/log time", model::LogLog, false, {0.001, 100, 0.01, 10}},
      {"linear time", model::Linear, false, {0, 300, 0, 2}},
      {"root time", model::Root, false, {0, 400, 0, 2}},
      {"semilog distance", model::Semilog, true, {1, 10000, 0, 3}},
      {"linear distance", model::Linear, true, {0, 2000, 0, 3}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.GraphType = c.Scale;
    state.DistanceMode = c.Distance;
    state.PlotRange = c.Range;
    const auto points = FigureContentOf(state).Model.Points;
    ASSERT_EQ(points.size(), static_cast<std::size_t>(FigureCurveSamples));
    EXPECT_EQ(points.front().Abscissa, c.Range.XMin);
    EXPECT_EQ(points.back().Abscissa, c.Range.XMax);
    // Even steps on the axis's own scale: the same ratio, root step or step throughout.
    const auto scaled = [&](double x) {
      if (c.Scale == model::Semilog || c.Scale == model::LogLog) return std::log10(x);
      if (c.Scale == model::Root) return std::sqrt(x);
      return x;
    };
    const double step = (scaled(c.Range.XMax) - scaled(c.Range.XMin)) / (FigureCurveSamples - 1);
    for (std::size_t i = 1; i < points.size(); ++i)
      ASSERT_NEAR(scaled(points[i].Abscissa) - scaled(points[i - 1].Abscissa), step,
                  1e-9 * std::fabs(step) + 1e-12)
          << "sample " << i;
    int compared = 0;
    for (const auto& p : points) {
      const double r = c.Distance ? p.Abscissa : state.ParamSet[slot::PiezDist];
      const double t = c.Distance ? state.ParamSet[slot::Time] : p.Abscissa;
      if (r == 0 || t == 0) {
        EXPECT_FALSE(std::isfinite(p.Drawdown) && p.Drawdown > 0 && t == 0)
            << "no drawdown at t = 0";
        continue;
      }
      const Reference ref = TheisReference(state.ParamSet, r, t);
      ASSERT_NEAR(p.Drawdown, ref.Drawdown, ref.Tolerance) << "r = " << r << ", t = " << t;
      ++compared;
    }
    EXPECT_GE(compared, FigureCurveSamples - 1);
  }
}

TEST(FigureContent, ObservedPointsInTimeModeAndTheNearestAgainstDistance) {
  struct Case {
    const char* Name;
    bool Show, Distance;
    bool Expected;
  };
  const Case Cases[] = {
      {"time mode", true, false, true},
      {"distance mode: the point nearest Time", true, true, true},
      {"no display file", false, false, false},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.ShowObserved = c.Show;
    state.DistanceMode = c.Distance;
    state.Wells = {{"obs", 0, {{0.5, 0.2}, {2, 0.7}, {8, 1.1}}}};
    const auto content = FigureContentOf(state);
    if (!c.Expected) {
      EXPECT_TRUE(content.Observed.empty());
      continue;
    }
    ASSERT_EQ(content.Observed.size(), 1u);
    const auto& points = content.Observed[0].Points;
    if (c.Distance) {
      // Time is 50 days: the last observation, at 8 days, is the nearest, at r = PiezDist.
      ASSERT_EQ(points.size(), 1u);
      EXPECT_EQ(points[0].Abscissa, state.ParamSet[slot::PiezDist]);
      EXPECT_EQ(points[0].Drawdown, 1.1);
      continue;
    }
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Abscissa, 0.5);
    EXPECT_EQ(points[2].Drawdown, 1.1);
    EXPECT_FALSE(content.Observed[0].Name.empty());
  }
}

TEST(FigureContent, LegendNamesTheSolutionAndItsUsedParametersWithUnits) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    bool Distance;
    std::string ModelName;
    std::vector<std::string> Lines;
  };
  const Case Cases[] = {
      {"Theis against time",
       model::Theis,
       false,
       "Theis",
       {"T = 60 m\u00b2/d", "S = 0.05", "Q = 200 m\u00b3/d", "r = 20 m"}},
      {"Theis against distance",
       model::Theis,
       true,
       "Theis",
       {"T = 60 m\u00b2/d", "S = 0.05", "Q = 200 m\u00b3/d", "t = 50 d"}},
      {"leaky",
       model::LeakyArtesian,
       false,
       "Leaky artesian",
       {"T = 60 m\u00b2/d", "S = 0.05", "Q = 200 m\u00b3/d", "r = 20 m", "B = 10 m"}},
      {"semibounded",
       model::Semibounded,
       false,
       "Semibounded",
       {"T = 60 m\u00b2/d", "S = 0.05", "Q = 200 m\u00b3/d", "r = 20 m", "a = 100 m",
        "T\u2082 = 10 m\u00b2/d"}},
      {"semibounded strip against distance",
       model::SemiboundedStrip,
       true,
       "Semistrip",
       {"T = 60 m\u00b2/d", "S = 0.05", "Q = 200 m\u00b3/d", "t = 50 d", "w = 100 m",
        "T\u2082 = 10 m\u00b2/d"}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.SolutionType = c.Solution;
    state.DistanceMode = c.Distance;
    const auto content = FigureContentOf(state);
    EXPECT_EQ(content.Model.Name, c.ModelName);
    EXPECT_EQ(Lines(content), c.Lines);
  }
  // Values far from one keep three figures and a short exponent.
  ModelState state;
  state.ParamSet[slot::Storage] = 1.23456e-5;
  state.ParamSet[slot::Trans] = 2.5e7;
  const auto lines = Lines(FigureContentOf(state));
  EXPECT_EQ(lines[0], "T = 2.5e7 m\u00b2/d");
  EXPECT_EQ(lines[1], "S = 1.23e-5");
}

// A slug test's figure: H/H0 against time, the ordinate reaching above 0 as far as the
// readings swing below static (to a round value, never further than it reaches below), the
// residuals in H/H0, and no rate or distance in the legend (H/H0 depends on neither).
TEST(FigureContent, ASlugTestShowsItsHeadsBelowStaticAndNeitherRateNorDistance) {
  for (const model::SolutionType slug : {model::SlugTest, model::OscillatingSlugTest}) {
    SCOPED_TRACE(static_cast<int>(slug));
    ModelState state;
    state.SolutionType = slug;
    state.ShowObserved = true;
    state.Wells = {{"MW1", 20, {{1e-5, 0.9}, {2e-5, 0.4}, {3e-5, -0.35}, {4e-5, 0.1}}}};
    const auto content = FigureContentOf(state);
    EXPECT_EQ(content.YTitle, "H/H0");
    EXPECT_EQ(content.ResidualTitle, "Residual (H/H0)");
    EXPECT_LT(content.Y.Min, -0.35);
    EXPECT_GE(content.Y.Min, -content.Y.Max);
    for (const std::string& line : Lines(content)) {
      EXPECT_NE(line.rfind("Q =", 0), 0u) << line;
      EXPECT_NE(line.rfind("r =", 0), 0u) << line;
    }
  }
  // A drawdown's ordinate starts at 0 whatever its readings.
  ModelState theis;
  theis.ShowObserved = true;
  theis.Wells = {{"obs", 20, {{0.5, 0.2}, {2, -0.1}, {8, 1.1}}}};
  const auto content = FigureContentOf(theis);
  EXPECT_EQ(content.Y.Min, 0.0);
  EXPECT_EQ(content.ResidualTitle, "Residual (m)");
}

// The last fit's standard errors and misfit belong in the legend only while its values
// are the model's: the same solution and every parameter as the fit left it.
class FitLegend : public ::testing::Test {
 protected:
  ModelState State;
  void SetUp() override {
    fit::FitResult fit;
    fit.Ok = true;
    fit.Solution = model::Theis;
    fit.Params = State.ParamSet;
    fit.Params[slot::Trans] = 61.234;
    fit.Params[slot::Storage] = 0.0123;
    fit.Free[slot::Trans] = fit.Free[slot::Storage] = true;
    fit.StdError[slot::Trans] = 1.54;
    fit.StdError[slot::Storage] = 0.00042;
    fit.Points = 24;
    fit.Rmse = 0.01234;
    State.ParamSet = fit.Params;
    State.LastFit = fit;
  }
};

TEST_F(FitLegend, CurrentFitShowsStandardErrorsAndMisfit) {
  EXPECT_EQ(Lines(FigureContentOf(State)),
            (std::vector<std::string>{"T = 61.2 \u00b1 1.5 m\u00b2/d", "S = 0.0123 \u00b1 4.2e-4",
                                      "Q = 200 m\u00b3/d", "r = 20 m", "RMSE = 0.0123 m, n = 24"}));
}

TEST_F(FitLegend, NoFitResultsOnceTheyNoLongerDescribeTheModel) {
  struct Case {
    const char* Name;
    void (*Change)(ModelState&);
  };
  const Case Cases[] = {
      {"a parameter moved since", [](ModelState& s) { s.ParamSet[slot::Trans] *= s.AdjustFactor; }},
      {"an unfitted parameter moved", [](ModelState& s) { s.ParamSet[slot::DischRate] = 250; }},
      {"another solution", [](ModelState& s) { s.SolutionType = model::LeakyArtesian; }},
      {"a fit that failed", [](ModelState& s) { s.LastFit->Ok = false; }},
      {"no fit", [](ModelState& s) { s.LastFit.reset(); }},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state = State;
    c.Change(state);
    for (const std::string& line : Lines(FigureContentOf(state))) {
      EXPECT_EQ(line.find("\u00b1"), std::string::npos) << line;
      EXPECT_EQ(line.find("RMSE"), std::string::npos) << line;
    }
  }
  // A fitted value without a standard error (the data do not determine it) shows bare.
  State.LastFit->StdError[slot::Storage].reset();
  EXPECT_EQ(Lines(FigureContentOf(State))[1], "S = 0.0123");
}

// The figure's line at print size: each vertex where the Theis drawdown of its abscissa
// puts it on the figure's own axes, not rounded to the screen's pixels (which were 1.2
// page units at the figure's former scale), so that a gently rising stretch climbs in
// small steps rather than in pixel jumps.
TEST(FigureOf, ModelLineIsSmoothAtPrintSize) {
  constexpr double ScreenPixel = 1.2;
  struct Case {
    const char* Name;
    model::GraphType Scale;
    double FlatFrom;  // days: the late stretch that rises gently on this scale, if any
  };
  // On semilog the late straight line climbs about a pixel a sample; on log/log it
  // flattens to a few tenths of a page unit a sample after 10 days.
  const Case Cases[] = {{"semilog", model::Semilog, HUGE_VAL}, {"log/log", model::LogLog, 10}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakePlatform p;
    ModelState state;
    state.GraphType = c.Scale;
    RedrawGraph(state, p.Console, p.Frame);
    const display::FigureContent content = FigureContentOf(state);
    const display::FigureLayout l = display::LayOutFigure(content);
    const display::FigureAxis x = content.X, y = content.Y;
    // Without observed data the frame is the screen's.
    EXPECT_EQ(x.Min, state.PlotRange.XMin);
    EXPECT_EQ(x.Max, state.PlotRange.XMax);
    const auto figure = display::BuildFigure(content);
    std::vector<display::PagePoint> line;
    for (const auto& item : figure.Items)
      if (const auto* pl = std::get_if<display::FigurePolyline>(&item);
          pl && pl->Colour == display::ink::Model && pl->Points.size() > line.size())
        line = pl->Points;
    ASSERT_GE(line.size(), 200u);
    const double lx = std::log10(x.Min), ux = std::log10(x.Max);
    const double height = l.BoxBottom - l.BoxTop;
    int flatSteps = 0;
    double flatRise = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Back from the page to the abscissa, and the drawdown's place from the axes.
      const double f = (line[i].X - l.BoxLeft) / (l.BoxRight - l.BoxLeft);
      const double t = std::pow(10.0, lx + f * (ux - lx));
      const double s = TheisReference(state.ParamSet, state.ParamSet[slot::PiezDist], t).Drawdown;
      const double pageY = c.Scale == model::LogLog
                               ? l.BoxBottom - height * (std::log10(s) - std::log10(y.Min)) /
                                                   (std::log10(y.Max) - std::log10(y.Min))
                               : l.BoxTop + height * (s - y.Min) / (y.Max - y.Min);
      ASSERT_NEAR(line[i].Y, std::clamp(pageY, l.BoxTop, l.BoxBottom), 0.05)
          << "vertex " << i << " at t = " << t;
      if (i > 0 && t > c.FlatFrom) {
        const double dy = std::fabs(line[i].Y - line[i - 1].Y);
        EXPECT_LT(dy, ScreenPixel / 3) << "vertex " << i;
        ++flatSteps;
        flatRise += dy;
      }
    }
    if (c.FlatFrom < x.Max) {
      // Long enough and rising enough that a line in whole pixels would have to jump.
      EXPECT_GE(flatSteps, 100);
      EXPECT_GT(flatRise, 4 * ScreenPixel);
    }
  }
}

TEST(FigureKeyCode, ZeroIsACommandKey) {
  test::FakeKeyboard keys{'a', '0'};
  EXPECT_EQ(ReadKeyCode(keys, CommandKeys()), key::Figures);
}

// Whether the band row shows the text in the colour, glyph for glyph.
::testing::AssertionResult BandRowIs(const platform::FrameBuffer& frame, int row,
                                     const std::string& text, std::uint8_t colour) {
  platform::FrameBuffer expected;
  expected.SetColor(colour);
  expected.OutTextXY(display::BandTextX, display::BandRowY(row), text);
  const int y = display::BandRowY(row);
  for (int yy = y; yy < y + 8; ++yy)
    for (int x = 0; x < 640; ++x)
      if (frame.GetPixel(x, yy) != expected.GetPixel(x, yy))
        return ::testing::AssertionFailure()
               << "band row " << row << " '" << text << "': pixel (" << x << ", " << yy << ") is "
               << int(frame.GetPixel(x, yy)) << ", expected " << int(expected.GetPixel(x, yy));
  return ::testing::AssertionSuccess();
}

constexpr std::uint8_t Yellow = 14;  // a failure in the band

TEST(WriteFigures, EachFileReplacedWholeAndAFailureKeepsTheOlderFile) {
  struct Case {
    const char* Name;
    std::set<std::string> Failing;
    std::vector<display::BandLine> Band;
  };
  const Case Cases[] = {
      {"all written",
       {},
       {{"Figures written: KelmoOut.png, KelmoOut.svg, KelmoOut.pdf", display::colour::LightGrey}}},
      {"svg fails",
       {"KelmoOut.svg"},
       {{"Unable to write to file KelmoOut.svg", Yellow},
        {"Figures written: KelmoOut.png, KelmoOut.pdf", display::colour::LightGrey}}},
      {"png fails",
       {"KelmoOut.png"},
       {{"Unable to write to file KelmoOut.png", Yellow},
        {"Figures written: KelmoOut.svg, KelmoOut.pdf", display::colour::LightGrey}}},
      {"none written",
       {"KelmoOut.png", "KelmoOut.svg", "KelmoOut.pdf"},
       {{"Unable to write to file KelmoOut.png", Yellow},
        {"Unable to write to file KelmoOut.svg", Yellow},
        {"Unable to write to file KelmoOut.pdf", Yellow}}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakePlatform p;
    ModelState state;
    RedrawGraph(state, p.Console, p.Frame);
    for (const char* name : {ScreenFigureName, SvgFigureName, PdfFigureName})
      p.Files.Files[name] = "older";
    p.Files.Failing = c.Failing;
    WriteFigures(state, p.Frame, p.Files);
    ASSERT_EQ(state.KeyMessages.size(), c.Band.size());
    for (std::size_t i = 0; i < c.Band.size(); ++i) {
      EXPECT_EQ(state.KeyMessages[i].Text, c.Band[i].Text);
      EXPECT_EQ(state.KeyMessages[i].Colour, c.Band[i].Colour);
    }
    for (const char* name : {ScreenFigureName, SvgFigureName, PdfFigureName}) {
      SCOPED_TRACE(name);
      const std::string& bytes = p.Files.Files[name];
      if (c.Failing.contains(name)) {
        EXPECT_EQ(bytes, "older");
        continue;
      }
      if (name == std::string(ScreenFigureName)) {
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
      } else if (name == std::string(PdfFigureName)) {
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
      } else {
        EXPECT_NE(bytes.find("<svg"), std::string::npos);
        EXPECT_NE(bytes.find("T = 60 m\u00b2/d"), std::string::npos);
        EXPECT_NE(bytes.find("r = 20 m"), std::string::npos);
      }
    }
  }
}

// Runs the program on the fakes with these graph keys; the screen at each key wait (the
// scan code of an extended key is read at the same wait).
std::vector<platform::FrameBuffer> WaitScreens(
    FakePlatform& p, std::initializer_list<std::vector<std::uint8_t>> keys) {
  auto& script = p.Screen.KeyScript;
  for (const auto& k : keys) script.Bytes.insert(script.Bytes.end(), k.begin(), k.end());
  std::vector<platform::FrameBuffer> waits;
  bool scanCodeNext = false;
  script.OnRead = [&] {
    if (!scanCodeNext) waits.push_back(p.Frame);
    scanCodeNext = !scanCodeNext && !script.Bytes.empty() && script.Bytes.front() == 0;
  };
  RunKelmo(p.View);
  return waits;
}

int DifferingAboveTheBand(const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
  int n = 0;
  for (int y = 0; y < display::BandTop; ++y)
    for (int x = 0; x < 640; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
  return n;
}

const std::vector<std::uint8_t> Zero = {'0'}, EscKey = {27}, UpKey = {0, 72};

// Key 0 through the main loop: the band names the files or the failure on the next pass,
// and nothing above the band changes.
TEST(FigureKeyRun, BandNamesTheFilesAndTheScreenAboveItStays) {
  FakePlatform p;
  const auto waits = WaitScreens(p, {Zero, EscKey});
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(DifferingAboveTheBand(waits[0], waits[1]), 0);
  EXPECT_TRUE(BandRowIs(waits[1], 0, "Figures written: KelmoOut.png, KelmoOut.svg, KelmoOut.pdf",
                        display::colour::LightGrey));
  EXPECT_TRUE(BandRowIs(waits[1], 1, "", display::colour::LightGrey));
  EXPECT_TRUE(p.Files.Files.contains("KelmoOut.png") && p.Files.Files.contains("KelmoOut.svg") &&
              p.Files.Files.contains("KelmoOut.pdf"));
}

TEST(FigureKeyRun, AFailureShowsInTheBandAndKeepsTheOlderFile) {
  FakePlatform p;
  p.Files.Files["KelmoOut.svg"] = "older";
  p.Files.Failing = {"KelmoOut.svg"};
  const auto waits = WaitScreens(p, {Zero, EscKey});
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_TRUE(BandRowIs(waits[1], 0, "Unable to write to file KelmoOut.svg", Yellow));
  EXPECT_TRUE(BandRowIs(waits[1], 1, "Figures written: KelmoOut.png, KelmoOut.pdf",
                        display::colour::LightGrey));
  EXPECT_EQ(p.Files.Files["KelmoOut.svg"], "older");
}

// Were the curve drawn again after key 0, its markers would save themselves as the
// background, and the Up that follows would leave the old curve standing.
TEST(FigureKeyRun, NoCurveIsDrawnAgainAfterIt) {
  FakePlatform withZero, plain;
  const auto zeroUp = WaitScreens(withZero, {Zero, UpKey, EscKey});
  const auto up = WaitScreens(plain, {UpKey, EscKey});
  ASSERT_EQ(zeroUp.size(), 3u);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(DifferingAboveTheBand(zeroUp[2], up[1]), 0);
}

}  // namespace
}  // namespace kelmo::control
