// The fit keys on the model state and through the whole loop: key 8 finds the
// parameters that made synthetic observations, key 9 keeps a held value exactly, U
// gives back the values from before the fit, the refusals change nothing, and the band,
// the menu bar and key 7 show and write what the user needs to see.

#include "control/FitKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "control/BandContent.h"
#include "control/Fakes.h"
#include "control/FitBand.h"
#include "control/KeyReader.h"
#include "control/StartUp.h"
#include "datafiles/CurveFile.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "display/MenuBar.h"
#include "display/ScreenTestSupport.h"
#include "fit/SyntheticData.h"
#include "solutions/Drawdown.h"

namespace kelmo::control {
namespace {

namespace slot = model::slot;
using model::ParamSet;
using test::FakePlatform;

// Q 200 m3/day, r 20 m; the aquifer parameters of the synthetic observations.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};

// Every fittable parameter of the solution a factor away from the truth, alternately
// above and below.
ParamSet Away(model::SolutionType solution, double factor) {
  ParamSet start = Truth;
  bool up = true;
  for (int s = 1; s < static_cast<int>(model::SlotCount); ++s) {
    if (!fit::FittableParam(solution, s)) continue;
    start[s] = up ? Truth[s] * factor : Truth[s] / factor;
    up = !up;
  }
  return start;
}

// A graph state with the observations of a well on the screen, as the display-file
// reader leaves them.
ModelState Observed(model::SolutionType solution, const ParamSet& start,
                    const fit::WellObservations& well) {
  ModelState state;
  state.SolutionType = solution;
  state.ParamSet = start;
  state.ShowObserved = true;
  state.Wells = {{"obs", start[slot::PiezDist], well.Points}};
  return state;
}

ModelState ObservedTruth(model::SolutionType solution, const ParamSet& start, int count = 35) {
  return Observed(solution, start,
                  fit::test::SyntheticWell(solution, Truth, Truth[slot::PiezDist], count));
}

std::vector<std::string> Texts(const std::vector<display::BandLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.Text);
  return texts;
}

bool HasLineStarting(const std::vector<display::BandLine>& lines, const std::string& start) {
  for (const auto& line : lines)
    if (line.Text.rfind(start, 0) == 0) return true;
  return false;
}

// What each of them makes the curve loop do is HandleKey's (MainLoopTest).
TEST(FitKeys, KeysReachTheGraph) {
  const KeySet keys = CommandKeys();
  for (KeyCode k : {key::Fit, key::Hold, key::UndoFit, key::UndoFitUpper})
    EXPECT_TRUE(keys.test(k)) << static_cast<int>(k);
}

// Noise-free observations of known parameters: key 8 from a start a factor 2 away gives
// them back, leaves Q and r alone, and keeps the start for U.
TEST(FitKeys, KeyEightReturnsTheParametersOfSyntheticObservations) {
  const model::SolutionType Cases[] = {
      model::Theis,       model::DischargeBoundary, model::RechargeBoundary,
      model::Semibounded, model::LeakyArtesian,     model::StripAquifer};
  for (const model::SolutionType solution : Cases) {
    SCOPED_TRACE(solution);
    const ParamSet start = Away(solution, 2.0);
    ModelState state = ObservedTruth(solution, start);
    EXPECT_TRUE(HandleFitKey(state, key::Fit));
    for (int s = 1; s < static_cast<int>(model::SlotCount); ++s) {
      if (fit::FittableParam(solution, s))
        EXPECT_NEAR(state.ParamSet[s], Truth[s], 1e-6 * Truth[s]) << model::ParamLabel[s];
      else EXPECT_EQ(state.ParamSet[s], start[s]) << model::ParamLabel[s];
    }
    ASSERT_TRUE(state.BeforeFit);
    EXPECT_EQ(*state.BeforeFit, start);
    ASSERT_TRUE(state.LastFit);
    EXPECT_TRUE(state.LastFit->Ok);
    EXPECT_TRUE(FitIsCurrent(state));
    EXPECT_LT(state.LastFit->Rmse, 1e-8);
  }
}

// Key 9 on the selected slot: a held value comes out of the fit bit for bit, the others
// are fitted; 9 again frees it.
TEST(FitKeys, KeyNineHoldsTheSelectedParameter) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    int Held;
    double HeldValue;  // the held slot's value: the truth, or a wrong one
    bool FreeFitsTruth;
  };
  const Case Cases[] = {
      {"Theis, Storage held at the truth", model::Theis, slot::Storage, Truth[slot::Storage], true},
      {"leaky, Storage held at the truth", model::LeakyArtesian, slot::Storage,
       Truth[slot::Storage], true},
      {"boundary, BoundDist held at the truth", model::DischargeBoundary, slot::BoundDist,
       Truth[slot::BoundDist], true},
      {"Theis, Trans held at a wrong value", model::Theis, slot::Trans, 90.0, false},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ParamSet start = Away(c.Solution, 2.0);
    start[c.Held] = c.HeldValue;
    ModelState state = ObservedTruth(c.Solution, start);
    state.SelectedParam = static_cast<std::uint8_t>(c.Held);
    EXPECT_FALSE(HandleFitKey(state, key::Hold));
    EXPECT_TRUE(state.Held[c.Held]);
    EXPECT_EQ(Texts(state.KeyMessages),
              std::vector<std::string>{std::string(model::ParamLabel[c.Held]) +
                                       " held: the fit keeps its value"});
    state.KeyMessages.clear();
    EXPECT_TRUE(HandleFitKey(state, key::Fit));
    EXPECT_EQ(state.ParamSet[c.Held], c.HeldValue);
    EXPECT_FALSE(state.LastFit->Free[c.Held]);
    for (int s = 1; s < static_cast<int>(model::SlotCount); ++s)
      if (s != c.Held && fit::FittableParam(c.Solution, s)) {
        EXPECT_NE(state.ParamSet[s], start[s]) << model::ParamLabel[s];
        if (c.FreeFitsTruth) {
          EXPECT_NEAR(state.ParamSet[s], Truth[s], 1e-6 * Truth[s]) << model::ParamLabel[s];
        }
      }
    if (!c.FreeFitsTruth) {
      EXPECT_GT(state.LastFit->Rmse, 1e-3);  // T wrong: no exact fit
    }
    state.KeyMessages.clear();
    HandleFitKey(state, key::Hold);
    EXPECT_FALSE(state.Held[c.Held]);
    EXPECT_EQ(Texts(state.KeyMessages),
              std::vector<std::string>{std::string(model::ParamLabel[c.Held]) +
                                       " free: the fit may change it"});
  }
}

// Only the aquifer parameters the solution uses can be held.
TEST(FitKeys, KeyNineRefusesWhatIsNeverFitted) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    int Selected;
    const char* Message;
  };
  const Case Cases[] = {
      {"discharge", model::Theis, slot::DischRate,
       "DischRate is never fitted: it always keeps its value"},
      {"distance", model::Theis, slot::PiezDist,
       "PiezDist is never fitted: it always keeps its value"},
      {"time, in distance mode", model::Theis, slot::Time,
       "Time is never fitted: it always keeps its value"},
      {"a slot the solution does not use", model::Theis, slot::LeakCoef,
       "LeakCoef is not used by this solution; nothing to hold"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.SolutionType = c.Solution;
    state.SelectedParam = static_cast<std::uint8_t>(c.Selected);
    const ParamSet before = state.ParamSet;
    EXPECT_FALSE(HandleFitKey(state, key::Hold));
    EXPECT_EQ(state.Held, (model::SlotFlags{}));
    EXPECT_EQ(state.ParamSet, before);
    EXPECT_EQ(Texts(state.KeyMessages), std::vector<std::string>{c.Message});
  }
}

TEST(FitKeys, UndoGivesBackTheValuesFromBeforeTheFit) {
  for (const KeyCode undo : {key::UndoFit, key::UndoFitUpper}) {
    SCOPED_TRACE(static_cast<int>(undo));
    const ParamSet start = Away(model::Semibounded, 3.0);
    ModelState state = ObservedTruth(model::Semibounded, start);
    ASSERT_TRUE(HandleFitKey(state, key::Fit));
    // A change by the arrows after the fit is undone with it.
    state.ParamSet[slot::DischRate] *= state.AdjustFactor;
    state.KeyMessages.clear();
    EXPECT_TRUE(HandleFitKey(state, undo));
    EXPECT_EQ(state.ParamSet, start);
    EXPECT_FALSE(state.BeforeFit);
    EXPECT_FALSE(state.LastFit);
    EXPECT_EQ(Texts(state.KeyMessages),
              std::vector<std::string>{"Back to the values before the fit"});
    // Nothing left to undo.
    state.KeyMessages.clear();
    EXPECT_FALSE(HandleFitKey(state, undo));
    EXPECT_EQ(state.ParamSet, start);
    EXPECT_EQ(Texts(state.KeyMessages), std::vector<std::string>{"No fit to undo"});
  }
}

// A fit that cannot run says why in the band and leaves the values, the last fit and
// the undo point as they were.
TEST(FitKeys, KeyEightRefusesWithoutEnoughObservedPoints) {
  struct Case {
    const char* Name;
    ModelState State;
    const char* Message;
  };
  std::vector<Case> cases;
  {
    ModelState none;
    none.ShowObserved = false;
    cases.push_back({"no display file", none, "Fit needs observed points: none are shown"});
  }
  {
    ModelState empty = ObservedTruth(model::Theis, Away(model::Theis, 2.0));
    empty.Wells[0].Points.clear();
    cases.push_back({"no points read", empty, "Fit needs observed points: none are shown"});
  }
  {
    ModelState distance = ObservedTruth(model::Theis, Away(model::Theis, 2.0));
    distance.DistanceMode = true;
    cases.push_back({"against distance", distance,
                     "Fit compares with the observed points against time: press 2, then 8"});
  }
  cases.push_back({"one point for two free parameters",
                   ObservedTruth(model::Theis, Away(model::Theis, 2.0), 1),
                   "Fit needs at least 2 observed points for 2 free parameters"});
  cases.push_back({"two points for four free parameters",
                   ObservedTruth(model::Semibounded, Away(model::Semibounded, 2.0), 2),
                   "Fit needs at least 4 observed points for 4 free parameters"});
  {
    ModelState held = ObservedTruth(model::Theis, Away(model::Theis, 2.0));
    held.Held[slot::Trans] = held.Held[slot::Storage] = true;
    cases.push_back({"every parameter held", held, "Fit has no free parameter: all are held"});
  }
  {
    ModelState unusable = ObservedTruth(model::Theis, Away(model::Theis, 2.0), 8);
    for (model::Observation& p : unusable.Wells[0].Points) p.Time = -1.0;
    cases.push_back({"no point at a positive time", unusable, "Fit needs observed points"});
  }
  {
    // A fit earlier on: a refusal keeps it and its undo point.
    ModelState fitted = ObservedTruth(model::Theis, Away(model::Theis, 2.0));
    HandleFitKey(fitted, key::Fit);
    fitted.Held[slot::Trans] = fitted.Held[slot::Storage] = true;
    fitted.KeyMessages.clear();
    cases.push_back(
        {"after a fit, every parameter held", fitted, "Fit has no free parameter: all are held"});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const ModelState before = c.State;
    EXPECT_FALSE(HandleFitKey(c.State, key::Fit));
    EXPECT_EQ(c.State.ParamSet, before.ParamSet);
    EXPECT_EQ(c.State.BeforeFit, before.BeforeFit);
    EXPECT_EQ(c.State.LastFit.has_value(), before.LastFit.has_value());
    if (before.LastFit) {
      EXPECT_EQ(c.State.LastFit->Params, before.LastFit->Params);
    }
    EXPECT_EQ(Texts(c.State.KeyMessages), std::vector<std::string>{c.Message});
    EXPECT_EQ(ComposeBand(c.State).front().Text, c.Message);
  }
}

// The live misfit: observations 10 mm above and below the model in turn, so that the
// root-mean-square misfit is 10 mm whatever the model.
TEST(FitKeys, BandShowsTheMisfitOfTheCurrentCurve) {
  struct Case {
    model::SolutionType Solution;
    int Count;
    const char* Line;
  };
  const Case Cases[] = {{model::Theis, 35, "RMSE 0.01 m, n = 35"},
                        {model::LeakyArtesian, 20, "RMSE 0.01 m, n = 20"},
                        {model::Semibounded, 8, "RMSE 0.01 m, n = 8"}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Line);
    const ParamSet model = Away(c.Solution, 1.5);
    fit::WellObservations well = fit::test::SyntheticWell(c.Solution, model, 20.0, c.Count);
    for (std::size_t i = 0; i < well.Points.size(); ++i)
      well.Points[i].Drawdown += i % 2 ? -0.01 : 0.01;
    ModelState state = Observed(c.Solution, model, well);
    EXPECT_EQ(Texts(ComposeBand(state)), std::vector<std::string>{c.Line});
    // Not shown against distance, nor without observed data.
    state.DistanceMode = true;
    EXPECT_TRUE(ComposeBand(state).empty());
    state.DistanceMode = false;
    state.ShowObserved = false;
    EXPECT_TRUE(ComposeBand(state).empty());
  }
}

// The kept misfit is the one worked out afresh, and is worked out again exactly when the
// solution, a parameter or an observed point changes.
TEST(FitKeys, TheKeptMisfitFollowsTheModelAndTheData) {
  ModelState state = ObservedTruth(model::Theis, Away(model::Theis, 1.5));
  MisfitCache cache;
  const auto band = [&] { return Texts(ComposeBand(state, cache)); };
  EXPECT_EQ(band(), Texts(ComposeBand(state)));
  EXPECT_EQ(band(), Texts(ComposeBand(state)));
  EXPECT_EQ(cache.Computed(), 1);
  // Nothing the misfit depends on: the selection, the derivative, the band's messages.
  state.SelectedParam = 3;
  state.ShowDerivative = true;
  state.KeyMessages.push_back({"a key's message"});
  band();
  EXPECT_EQ(cache.Computed(), 1);
  struct Change {
    const char* Name;
    void (*Apply)(ModelState&);
  };
  const Change Changes[] = {
      {"a parameter", [](ModelState& s) { s.ParamSet[slot::Trans] *= 1.5; }},
      {"the solution", [](ModelState& s) { s.SolutionType = model::DischargeBoundary; }},
      {"an observed point", [](ModelState& s) { s.Wells[0].Points[3].Drawdown += 0.1; }},
      {"the well distance", [](ModelState& s) { s.ParamSet[slot::PiezDist] = 25; }},
  };
  int computed = 1;
  for (const Change& c : Changes) {
    SCOPED_TRACE(c.Name);
    c.Apply(state);
    EXPECT_EQ(band(), Texts(ComposeBand(state)));
    EXPECT_EQ(cache.Computed(), ++computed);
  }
}

TEST(FitKeys, ProgressLineCountsEvaluationsAndSeconds) {
  EXPECT_EQ(FitProgressLine(1234, 2.46), "Fitting: 1234 model evaluations, 2.5 s");
  EXPECT_EQ(FitProgressLine(7, 0.2), "Fitting: 7 model evaluations, 0.2 s");
}

// After a fit the band holds its values and standard errors while they are still the
// values of the model; any change leaves the live misfit alone.
TEST(FitKeys, FitLinesStayWhileTheValuesAreThoseOfTheFit) {
  const ParamSet start = Away(model::Theis, 2.0);
  const fit::WellObservations well =
      fit::test::WithNoise(fit::test::SyntheticWell(model::Theis, Truth, 20.0, 35), 0.005, 3);
  ModelState state = Observed(model::Theis, start, well);
  ASSERT_TRUE(HandleFitKey(state, key::Fit));
  std::vector<display::BandLine> band = ComposeBand(state);
  ASSERT_GE(band.size(), 3u);
  EXPECT_EQ(band[0].Text, "Fitted; U goes back to the values before the fit");
  EXPECT_TRUE(band[1].Text.rfind("Trans = ", 0) == 0 &&
              band[1].Text.find("Storage = ") != std::string::npos &&
              band[1].Text.find(" +- ") != std::string::npos)
      << band[1].Text;
  EXPECT_TRUE(HasLineStarting(band, "RMSE ")) << band[2].Text;
  EXPECT_EQ(band.size(), 1 + FitBandLines(*state.LastFit).size());

  // The next key clears its own message; the fit's lines stay, Held or not.
  state.KeyMessages.clear();
  state.Held[slot::Storage] = true;
  EXPECT_EQ(Texts(ComposeBand(state)), FitBandLines(*state.LastFit));

  // One Up later only the misfit of the values shown is left.
  state.ParamSet[slot::Trans] *= state.AdjustFactor;
  band = ComposeBand(state);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_TRUE(band[0].Text.rfind("RMSE ", 0) == 0) << band[0].Text;
  EXPECT_NE(band[0].Text.find(", n = 35"), std::string::npos);
  // Another solution: the fit no longer describes the model either.
  state.ParamSet = state.LastFit->Params;
  EXPECT_GT(ComposeBand(state).size(), 1u);
  state.SolutionType = model::RechargeBoundary;
  EXPECT_EQ(ComposeBand(state).size(), 1u);
}

TEST(FitBand, ShowsValuesMisfitAndWarningsWithinTheBand) {
  using fit::test::SyntheticWell;
  using fit::test::WithNoise;
  const fit::FitResult result = fit::FitParameters(
      {model::SemiboundedStrip,
       Away(model::SemiboundedStrip, 1.5),
       {},
       {WithNoise(SyntheticWell(model::SemiboundedStrip, Truth, 20.0, 20), 0.01, 3),
        WithNoise(SyntheticWell(model::SemiboundedStrip, Truth, 60.0, 15), 0.01, 4)}});
  ASSERT_TRUE(result.Ok);
  const std::vector<std::string> lines = FitBandLines(result);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_LE(lines.size(), 5u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
  EXPECT_EQ(lines[0].rfind("Trans = ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" +- "), std::string::npos);
  EXPECT_NE(lines[0].find("m2/day   Storage = "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("Width = ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("TransB = "), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("RMSE ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("n = 35"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3].rfind("Wells: r=20 RMSE ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("; r=60 RMSE "), std::string::npos) << lines[3];
}

// A fit that failed shows its message alone, cut to the band's width.
TEST(FitBand, AFailedFitShowsItsMessageAlone) {
  const std::string longMessage(90, 'x');
  for (const std::string& message : {std::string("Fit needs observed points"), longMessage}) {
    fit::FitResult result;
    result.Message = message;
    result.Warnings = {"not shown"};
    EXPECT_EQ(FitBandLines(result), std::vector<std::string>{message.substr(0, 78)});
  }
}

// A search that ended on its budget says so after the misfit and before the warnings.
TEST(FitBand, ASearchEndedOnItsBudgetSaysSo) {
  fit::FitResult result;
  result.Ok = true;
  result.Free[slot::Trans] = true;
  result.Params = Truth;
  result.Points = 35;
  result.Warnings = {"Trans ran to its upper bound 1e+07 m2/day"};
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped);
    result.StoppedAtBudget = stopped;
    const std::vector<std::string> lines = FitBandLines(result);
    const std::vector<std::string> expected =
        stopped ? std::vector<std::string>{lines[0], lines[1], FitBudgetLine, result.Warnings[0]}
                : std::vector<std::string>{lines[0], lines[1], result.Warnings[0]};
    EXPECT_EQ(lines, expected);
  }
  EXPECT_LT(std::string(FitBudgetLine).size(), 78u);
}

TEST(FitKeys, HeldParametersHaveTheirOwnColourInTheMenuBar) {
  model::SlotFlags held{};
  held[slot::Storage] = held[slot::Trans] = held[slot::LeakCoef] = true;
  struct Case {
    int Slot, Selected;
    model::SolutionType Solution;
    std::uint8_t Colour;
  };
  const Case Cases[] = {
      {slot::Storage, 1, model::Theis, display::HeldColour},
      {slot::Trans, 1, model::Theis, display::HeldSelectedColour},
      {slot::DischRate, 1, model::Theis, display::colour::Cyan},
      {slot::PiezDist, 4, model::Theis, display::colour::LightRed},
      // Held under the leaky solution, unused under Theis: its usual grey.
      {slot::LeakCoef, 1, model::Theis, display::colour::LightGrey},
      {slot::LeakCoef, 1, model::LeakyArtesian, display::HeldColour},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(model::ParamLabel[c.Slot]);
    EXPECT_EQ(display::ParamColour(c.Slot, c.Selected, c.Solution, false, held), c.Colour);
  }
  // The held colours are none of the fixed screen's.
  for (std::uint8_t used :
       {display::colour::Black, display::colour::Cyan, display::colour::LightGrey,
        display::colour::LightBlue, display::colour::LightGreen, display::colour::LightRed,
        display::colour::White}) {
    EXPECT_NE(display::HeldColour, used);
    EXPECT_NE(display::HeldSelectedColour, used);
  }
}

// The whole loop on a fake platform: a parameter file and a display file of the truth's
// drawdowns, the graph keys from a script, the screen looked at as each key is read.
class FitLoop : public ::testing::Test {
 protected:
  FakePlatform P;
  std::vector<platform::FrameBuffer> Screens;  // as each graph key is read

  void SetUp() override {
    // Theis, semilog, time; the parameters of Away(Theis, 2): Trans 120, Storage 5e-4.
    P.Files.Files["KelmoIn.txt"] =
        "Theis\r\nSemilog\r\nTime\r\n120\r\n0.0005\r\n200\r\n20\r\n50\r\n100\r\n100\r\n100\r\n"
        "10\r\n0.000694444\r\n1\r\n75\r\nobserved.ctd\r\n";
    const fit::WellObservations well =
        fit::test::SyntheticWell(model::Theis, Truth, 20.0, 35, 1e-3, 10.0);
    model::CurveTable table{};
    for (std::size_t i = 0; i < well.Points.size(); ++i)
      table[i + 1] = {well.Points[i].Time, well.Points[i].Drawdown};
    P.Files.Files["observed.ctd"] =
        datafiles::CurveFileBytes(static_cast<int>(well.Points.size()), table, 200, 20);
    P.TextKeys.Bytes = {'n'};
    P.Screen.KeyScript.OnRead = [this] {
      // The second byte of an extended key is the same key.
      if (!scanCodeNext_) Screens.push_back(P.Frame);
      const auto& bytes = P.Screen.KeyScript.Bytes;
      scanCodeNext_ = !scanCodeNext_ && !bytes.empty() && bytes.front() == 0;
    };
  }

  RunEnd Run(const std::string& keys) {
    for (char k : keys) {
      if (k == '>' || k == '<') {
        P.Screen.KeyScript.Bytes.push_back(0);
        P.Screen.KeyScript.Bytes.push_back(k == '>' ? 77 : 75);  // Right, Left
      } else {
        P.Screen.KeyScript.Bytes.push_back(static_cast<std::uint8_t>(k));
      }
    }
    return RunKelmo(P.View);
  }

 private:
  bool scanCodeNext_ = false;
};

// Rows 0 to 331: the plot box, its frame and labels, where the curve is drawn.
constexpr int PlotRows = 331;

// Key 8 replaces the curve on the same axes; U puts the first picture back exactly, and
// 9 twice leaves it as it was: no marker is left behind by the keys that replot.
TEST_F(FitLoop, KeysReplaceTheCurveOnTheSameAxes) {
  ASSERT_EQ(Run("8u99\x1b"), RunEnd::Finished);
  ASSERT_EQ(Screens.size(), 5u);
  using display::test::SameRegion;
  EXPECT_FALSE(SameRegion(Screens[1], Screens[0], 0, 0, 639, PlotRows));  // the fitted curve
  // The axes' labels did not move.
  EXPECT_TRUE(SameRegion(Screens[1], Screens[0], 0, 303, 639, PlotRows));
  EXPECT_TRUE(SameRegion(Screens[2], Screens[0], 0, 0, 639, PlotRows));  // after U
  EXPECT_TRUE(SameRegion(Screens[4], Screens[0], 0, 0, 639, PlotRows));  // after 9 9
  EXPECT_TRUE(SameRegion(Screens[4], Screens[0], 0, 332, 639, 416));
}

// The fitted curve runs through the observed points: at the end every light blue
// observed marker of the start screen is covered by green or still blue, and the start
// screen shows observed points apart from the curve.
TEST_F(FitLoop, TheFittedCurvePassesThroughTheObservations) {
  ASSERT_EQ(Run("8\x1b"), RunEnd::Finished);
  ASSERT_EQ(Screens.size(), 2u);
  const auto distanceToGreen = [](const platform::FrameBuffer& f, int x, int y) {
    int best = 1000;
    for (int yy = display::BoxTop; yy <= display::BoxBottom; ++yy)
      for (int xx = display::BoxLeft; xx <= display::BoxRight; ++xx)
        if (f.GetPixel(xx, yy) == display::colour::LightGreen)
          best = std::min(best, std::abs(xx - x) + std::abs(yy - y));
    return best;
  };
  // Centres of observed markers: light blue pixels whose 5 x 5 block is all blue on the
  // start screen; the worst distance to the curve before and after the fit.
  int worstBefore = 0, worstAfter = 0, markers = 0;
  for (int y = display::BoxTop + 2; y <= display::BoxBottom - 2; ++y)
    for (int x = display::BoxLeft + 2; x <= display::BoxRight - 2; ++x) {
      bool block = true;
      for (int dy = -2; dy <= 2 && block; ++dy)
        for (int dx = -2; dx <= 2 && block; ++dx)
          block = Screens[0].GetPixel(x + dx, y + dy) == display::colour::LightBlue;
      if (!block) continue;
      ++markers;
      worstBefore = std::max(worstBefore, distanceToGreen(Screens[0], x, y));
      worstAfter = std::max(worstAfter, distanceToGreen(Screens[1], x, y));
    }
  ASSERT_GT(markers, 5);
  EXPECT_GT(worstBefore, 10);
  // Samples of the curve are a quarter of a doubling apart: 5 pixels at most on this axis.
  EXPECT_LE(worstAfter, 8);
}

// Storage selected and held: light magenta; once the selection moves on, yellow. The
// band says what each key did.
TEST_F(FitLoop, MenuBarAndBandShowTheHeldParameterAndTheFit) {
  ASSERT_EQ(Run(">9<8\x1b"), RunEnd::Finished);
  ASSERT_EQ(Screens.size(), 5u);
  using display::test::SameRegion;
  using display::test::Text;
  const auto bandRow = [](const platform::FrameBuffer& screen, const std::string& text) {
    platform::FrameBuffer expected;
    Text(expected, display::BandTextX, display::BandRowY(0), text, display::colour::LightGrey);
    return SameRegion(screen, expected, 0, display::BandRowY(0), 639, display::BandRowY(0) + 7);
  };
  platform::FrameBuffer expected;
  Text(expected, 1, 332, "Trans=   120", display::colour::Cyan);
  Text(expected, 161, 332, "Storage=0.0005000", display::HeldSelectedColour);
  EXPECT_TRUE(SameRegion(Screens[2], expected, 0, 332, 319, 340));
  EXPECT_TRUE(bandRow(Screens[2], "Storage held: the fit keeps its value"));

  expected = platform::FrameBuffer();
  Text(expected, 1, 332, "Trans=   120", display::colour::LightRed);
  Text(expected, 161, 332, "Storage=0.0005000", display::HeldColour);
  EXPECT_TRUE(SameRegion(Screens[3], expected, 0, 332, 319, 340));

  // After the fit Storage keeps its value and its colour; Trans has moved.
  expected = platform::FrameBuffer();
  Text(expected, 161, 332, "Storage=0.0005000", display::HeldColour);
  EXPECT_TRUE(SameRegion(Screens[4], expected, 161, 332, 319, 340));
  expected = platform::FrameBuffer();
  Text(expected, 1, 332, "Trans=   120", display::colour::LightRed);
  EXPECT_FALSE(SameRegion(Screens[4], expected, 0, 332, 159, 340));
  EXPECT_TRUE(bandRow(Screens[4], "Fitted; U goes back to the values before the fit"));
}

// Key 7 with observed points: the four files as before, then KelmoFit.csv; a fit table
// that cannot be written is named in the band and the program goes on.
TEST_F(FitLoop, KeySevenWritesTheFitTableAfterTheOtherFiles) {
  ASSERT_EQ(Run("87\x1b"), RunEnd::Finished);
  EXPECT_EQ(P.Files.Written,
            (std::vector<std::string>{"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt",
                                      "KelmoOut.CTN", "KelmoFit.csv"}));
  const std::string table = P.Files.Files["KelmoFit.csv"];
  EXPECT_EQ(table.rfind("quantity,value,standard_error,unit\r\nTrans,", 0), 0u) << table;
  EXPECT_NE(table.find("\r\nsolution,Theis,,\r\n"), std::string::npos) << table;
  EXPECT_NE(table.find("\r\npoints,35,,-\r\n"), std::string::npos) << table;
}

TEST_F(FitLoop, AFitTableThatCannotBeWrittenIsNamedInTheBand) {
  P.Files.Failing = {"KelmoFit.csv"};
  ASSERT_EQ(Run("7\x1b"), RunEnd::Finished);
  ASSERT_EQ(Screens.size(), 2u);
  EXPECT_EQ(P.Files.Written, (std::vector<std::string>{"KelmoOut.CTD", "KelmoOut.csv",
                                                       "KelmoOut.txt", "KelmoOut.CTN"}));
  // Below the line naming the four files written, the one that could not be.
  platform::FrameBuffer expected;
  display::test::Text(expected, display::BandTextX, display::BandRowY(0),
                      "Wrote KelmoOut.CTD, KelmoOut.csv, KelmoOut.txt, KelmoOut.CTN",
                      display::colour::LightGrey);
  display::test::Text(expected, display::BandTextX, display::BandRowY(1),
                      "Unable to write to file KelmoFit.csv", display::colour::LightRed);
  EXPECT_TRUE(display::test::SameRegion(Screens[1], expected, 0, display::BandRowY(0), 639,
                                        display::BandRowY(1) + 7));
  EXPECT_TRUE(P.Screen.KeyScript.Bytes.empty());  // Esc was read: the program went on
}

// A fit and its undo leave the four data files as key 7 alone writes them.
TEST(FitLoopFiles, FitThenUndoLeavesTheDataFilesByteForByte) {
  std::map<std::string, std::string> files[2];
  const char* scripts[] = {"7\x1b", "8U7\x1b"};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(scripts[run]);
    FakePlatform p;
    p.Files.Files["KelmoIn.txt"] =
        "Theis\r\nSemilog\r\nTime\r\n120\r\n0.0005\r\n200\r\n20\r\n50\r\n100\r\n100\r\n100\r\n"
        "10\r\n0.000694444\r\n1\r\n75\r\nobserved.ctd\r\n";
    const fit::WellObservations well = fit::test::SyntheticWell(model::Theis, Truth, 20.0, 35);
    model::CurveTable table{};
    for (std::size_t i = 0; i < well.Points.size(); ++i)
      table[i + 1] = {well.Points[i].Time, well.Points[i].Drawdown};
    p.Files.Files["observed.ctd"] = datafiles::CurveFileBytes(35, table, 200, 20);
    p.TextKeys.Bytes = {'n'};
    for (const char* k = scripts[run]; *k; ++k)
      p.Screen.KeyScript.Bytes.push_back(static_cast<std::uint8_t>(*k));
    ASSERT_EQ(RunKelmo(p.View), RunEnd::Finished);
    files[run] = p.Files.Files;
  }
  for (const char* name :
       {"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt", "KelmoOut.CTN", "KelmoFit.csv"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(files[0].contains(name) && files[1].contains(name));
    EXPECT_EQ(files[1][name], files[0][name]);
  }
}

}  // namespace
}  // namespace kelmo::control
