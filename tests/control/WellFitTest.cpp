// Several observation wells in one analysis, through the control functions on a state
// whose wells the test fills itself: key 8 fits one parameter set to every well at its
// own distance, the band and KelmoFit.csv give the misfit of each well, key 7 writes a
// curve table per well, and the figure shows every well in its own colour.

#include "control/WellTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/BandContent.h"
#include "control/Fakes.h"
#include "control/Figures.h"
#include "control/FitKeys.h"
#include "control/MainLoop.h"
#include "control/ObservedData.h"
#include "display/Figure.h"
#include "display/Layout.h"
#include "fit/Fit.h"
#include "fit/SyntheticData.h"
#include "solutions/Drawdown.h"

namespace kelmo::control {
namespace {

namespace slot = model::slot;
using model::ParamSet;

// Q 200 m3/day; the aquifer parameters every well's observations come from.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 30, 50, 100, 100, 100, 10};

struct PlannedWell {
  const char* Name;
  double Distance;  // m
  int Count;
};
// Three wells; the middle one is selected (its distance is Truth's PiezDist).
constexpr PlannedWell ThreeWells[] = {{"P1", 10, 16}, {"P2", 30, 16}, {"P3", 90, 16}};
constexpr int Selected = 1;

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

// The truth's drawdowns at a well, from a first time that grows with r^2 (the same u
// at every well's start), up to 10 days.
fit::WellObservations TruthAt(model::SolutionType solution, const PlannedWell& w) {
  const double first = 1e-3 * (w.Distance / 10) * (w.Distance / 10);
  return fit::test::SyntheticWell(solution, Truth, w.Distance, w.Count, first, 10.0);
}

// A time graph with the wells loaded as start-up leaves them: all in Wells, the selected
// one's distance in PiezDist.
ModelState WithWells(model::SolutionType solution, const ParamSet& start,
                     const std::vector<PlannedWell>& plan,
                     const std::vector<fit::WellObservations>& data, int selected) {
  ModelState state;
  state.SolutionType = solution;
  state.ParamSet = start;
  state.ShowObserved = true;
  for (std::size_t i = 0; i < plan.size(); ++i)
    state.Wells.push_back({plan[i].Name, plan[i].Distance, data[i].Points});
  state.Selected = selected;
  state.ParamSet[slot::PiezDist] = data[static_cast<std::size_t>(selected)].Distance;
  return state;
}

ModelState ThreeWellTruth(model::SolutionType solution, const ParamSet& start) {
  std::vector<fit::WellObservations> data;
  for (const PlannedWell& w : ThreeWells) data.push_back(TruthAt(solution, w));
  return WithWells(solution, start, {std::begin(ThreeWells), std::end(ThreeWells)}, data, Selected);
}

std::vector<std::string> BandTexts(const ModelState& state) {
  std::vector<std::string> texts;
  for (const auto& line : ComposeBand(state)) texts.push_back(line.Text);
  return texts;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// Noise-free observations of one, two and three wells made from one parameter set: key 8
// from a start a factor 2 away gives that set back, with every residual of every well
// counted; KelmoFit.csv has a misfit row per well and the figure a series per well as
// soon as there are two.
TEST(WellFit, KeyEightFitsOneParameterSetToEveryWell) {
  struct Case {
    const char* Name;
    std::vector<std::size_t> Wells;  // of ThreeWells
    std::size_t Selected;            // in Wells; its distance is Truth's PiezDist
  };
  const Case Cases[] = {
      {"one well", {1}, 0}, {"two wells", {0, 1}, 1}, {"three wells", {0, 1, 2}, 1}};
  const model::SolutionType Solutions[] = {
      model::Theis,       model::DischargeBoundary, model::RechargeBoundary,
      model::Semibounded, model::LeakyArtesian,     model::StripAquifer};
  for (const model::SolutionType solution : Solutions)
    for (const Case& c : Cases) {
      SCOPED_TRACE(testing::Message() << c.Name << ", solution " << static_cast<int>(solution));
      std::vector<PlannedWell> plan;
      std::vector<fit::WellObservations> data;
      int total = 0;
      for (const std::size_t w : c.Wells) {
        plan.push_back(ThreeWells[w]);
        data.push_back(TruthAt(solution, ThreeWells[w]));
        total += ThreeWells[w].Count;
      }
      const ParamSet start = Away(solution, 2.0);
      ModelState state = WithWells(solution, start, plan, data, static_cast<int>(c.Selected));
      EXPECT_TRUE(HandleFitKey(state, key::Fit));
      for (int s = 1; s < static_cast<int>(model::SlotCount); ++s) {
        SCOPED_TRACE(model::ParamLabel[s]);
        if (fit::FittableParam(solution, s))
          EXPECT_NEAR(state.ParamSet[s], Truth[s], 1e-6 * Truth[s]);
        else EXPECT_EQ(state.ParamSet[s], start[s]);
      }
      ASSERT_TRUE(state.LastFit && state.LastFit->Ok);
      EXPECT_EQ(state.LastFit->Points, total);
      ASSERT_EQ(state.LastFit->Wells.size(), plan.size());
      for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(state.LastFit->Wells[i].Distance, plan[i].Distance);
        EXPECT_EQ(state.LastFit->Wells[i].Points, plan[i].Count);
      }
      EXPECT_LT(state.LastFit->Rmse, 1e-8);

      // KelmoFit.csv: "points_<r>,<n>,,-" for each well of several.
      test::FakeFileSystem files;
      ASSERT_FALSE(WriteFitFile(files, state));
      std::vector<std::string> wellRows;
      std::istringstream table(files.Files.at("KelmoFit.csv"));
      for (std::string line; std::getline(table, line);)
        if (line.rfind("points_", 0) == 0) wellRows.push_back(line);
      std::vector<std::string> expectedRows;
      if (plan.size() > 1)
        for (const PlannedWell& w : plan)
          expectedRows.push_back("points_" + std::to_string(static_cast<int>(w.Distance)) + "," +
                                 std::to_string(w.Count) + ",,-\r");
      EXPECT_EQ(wellRows, expectedRows);

      // The figure: every well's points, and with several a model line a well.
      state.PlotRange = {1e-3, 10, 0, 3};
      const display::FigureContent figure = FigureContentOf(state);
      ASSERT_EQ(figure.Observed.size(), plan.size());
      for (std::size_t i = 0; i < plan.size(); ++i)
        EXPECT_EQ(figure.Observed[i].Points.size(), static_cast<std::size_t>(plan[i].Count));
      EXPECT_EQ(figure.WellLines.size(), plan.size() > 1 ? plan.size() : 0u);
    }
}

// The selected well alone holds too few points to fit anything: the other wells, at
// their own distances, carry the fit.
// A well that stands at PiezDist only for want of its r cannot be placed in a joint fit:
// key 8 refuses, naming the other wells without r, and changes nothing. The selected
// well's own distance is the parameter on screen, so it never counts.
TEST(WellFit, KeyEightRefusesOtherWellsWithoutDistance) {
  struct Case {
    const char* Name;
    std::vector<bool> Given;  // per well of ThreeWells
    int Selected;
    std::vector<std::string> Refusal;  // the band's lines; none: the fit runs
  };
  const std::string Remedy = "Give r in KelmoIn.txt for each ([file NAME] r = ...)";
  const Case Cases[] = {
      {"every r given", {true, true, true}, 1, {}},
      {"only the selected well lacks r", {true, false, true}, 1, {}},
      {"P2 lacks r, P1 selected",
       {true, false, true},
       0,
       {"Fit refused: no distance for P2: give r in KelmoIn.txt ([file NAME] r = ...)"}},
      // 80 glyphs on one line, one more than the band holds: the remedy on a line of its own.
      {"P1 and P3 lack r",
       {false, true, false},
       1,
       {"Fit refused: no distance for P1, P3", Remedy}},
      {"P3 alone, the selected one lacking r too",
       {true, false, false},
       1,
       {"Fit refused: no distance for P3: give r in KelmoIn.txt ([file NAME] r = ...)"}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<fit::WellObservations> data;
    for (const PlannedWell& w : ThreeWells) data.push_back(TruthAt(model::Theis, w));
    const ParamSet start = Away(model::Theis, 1.5);
    ModelState state = WithWells(model::Theis, start,
                                 {std::begin(ThreeWells), std::end(ThreeWells)}, data, c.Selected);
    for (std::size_t i = 0; i < c.Given.size(); ++i) state.Wells[i].DistanceGiven = c.Given[i];
    const ParamSet shown = state.ParamSet;
    const bool changed = HandleFitKey(state, key::Fit);
    if (c.Refusal.empty()) {
      EXPECT_TRUE(changed);
      EXPECT_TRUE(state.LastFit.has_value());
      continue;
    }
    EXPECT_FALSE(changed);
    EXPECT_EQ(state.ParamSet, shown);
    EXPECT_FALSE(state.LastFit.has_value());
    EXPECT_FALSE(state.BeforeFit.has_value());
    ASSERT_EQ(state.KeyMessages.size(), c.Refusal.size());
    for (std::size_t i = 0; i < c.Refusal.size(); ++i) {
      EXPECT_EQ(state.KeyMessages[i].Text, c.Refusal[i]);
      EXPECT_LE(c.Refusal[i].size(), static_cast<std::size_t>(display::BandColumns));
      EXPECT_EQ(state.KeyMessages[i].Colour, display::colour::LightRed);
    }
    EXPECT_EQ(BandTexts(state).front(), c.Refusal.front()) << "the band shows it after the key";
  }
}

TEST(WellFit, OtherWellsCarryTheFitWhenTheSelectedOneCannot) {
  std::vector<fit::WellObservations> data;
  for (const PlannedWell& w : ThreeWells) data.push_back(TruthAt(model::Theis, w));
  data[Selected].Points.resize(1);
  std::vector<PlannedWell> plan(std::begin(ThreeWells), std::end(ThreeWells));
  plan[Selected].Count = 1;
  ModelState state = WithWells(model::Theis, Away(model::Theis, 2.0), plan, data, Selected);
  EXPECT_TRUE(HandleFitKey(state, key::Fit));
  ASSERT_TRUE(state.LastFit && state.LastFit->Ok) << (state.LastFit ? state.LastFit->Message : "");
  EXPECT_EQ(state.LastFit->Points, 33);
  EXPECT_NEAR(state.ParamSet[slot::Trans], Truth[slot::Trans], 1e-6 * Truth[slot::Trans]);
  EXPECT_NEAR(state.ParamSet[slot::Storage], Truth[slot::Storage], 1e-6 * Truth[slot::Storage]);
}

// Seeded Gaussian errors of 5 mm on every well: the fitted values lie within three of
// their standard errors of the truth.
TEST(WellFit, NoisyWellsGiveTheTruthWithinThreeStandardErrors) {
  struct Case {
    model::SolutionType Solution;
    std::uint64_t Seed;
  };
  const Case Cases[] = {{model::Theis, 11},
                        {model::Theis, 12},
                        {model::LeakyArtesian, 13},
                        {model::RechargeBoundary, 14}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(testing::Message() << c.Solution << " seed " << c.Seed);
    std::vector<fit::WellObservations> data;
    std::uint64_t seed = c.Seed;
    for (const PlannedWell& w : ThreeWells)
      data.push_back(fit::test::WithNoise(TruthAt(c.Solution, w), 0.005, seed++ * 7919));
    ModelState state = WithWells(c.Solution, Away(c.Solution, 2.0),
                                 {std::begin(ThreeWells), std::end(ThreeWells)}, data, Selected);
    EXPECT_TRUE(HandleFitKey(state, key::Fit));
    ASSERT_TRUE(state.LastFit && state.LastFit->Ok);
    for (int s = 1; s < static_cast<int>(model::SlotCount); ++s) {
      if (!fit::FittableParam(c.Solution, s)) continue;
      SCOPED_TRACE(model::ParamLabel[s]);
      ASSERT_TRUE(state.LastFit->StdError[s]);
      EXPECT_LE(std::fabs(state.ParamSet[s] - Truth[s]), 3 * *state.LastFit->StdError[s]);
    }
  }
}

// One well, whether a test lists it or it comes as one file's points, fits exactly as a
// single-well request of its points at PiezDist.
TEST(WellFit, OneWellFitsAsBefore) {
  const fit::WellObservations well =
      fit::test::WithNoise(fit::test::SyntheticWell(model::Theis, Truth, 30, 35), 0.003, 5);
  const ParamSet start = Away(model::Theis, 2.0);
  const fit::FitResult single = fit::FitParameters({model::Theis, start, {}, {{30, well.Points}}});
  ASSERT_TRUE(single.Ok);
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "a list of one well" : "one file's points");
    ModelState state = WithWells(model::Theis, start, {{"P1", 30, 35}}, {well}, 0);
    if (!listed) ShowObservations(state, well.Points);
    EXPECT_TRUE(HandleFitKey(state, key::Fit));
    for (int s = 1; s < static_cast<int>(model::SlotCount); ++s)
      EXPECT_EQ(state.ParamSet[s], single.Params[s]) << s;
    ASSERT_TRUE(state.LastFit);
    EXPECT_EQ(state.LastFit->Ssr, single.Ssr);
    EXPECT_EQ(state.LastFit->Wells.size(), 1u);
    for (const std::string& line : BandTexts(state))
      EXPECT_EQ(line.rfind("Wells:", 0), std::string::npos) << line;
  }
}

// Observations of the truth moved by a known offset per well: the misfit of the truth is
// that offset at each well, and sqrt(sum n_i d_i^2 / sum n_i) over all.
struct OffsetWells {
  std::vector<PlannedWell> Specs = {{"P1", 10, 10}, {"P2", 30, 12}, {"P3", 90, 14}};
  std::vector<double> Offsets = {0.01, 0.02, 0.03};
  ModelState State;
  double Overall = 0;
  OffsetWells() {
    std::vector<fit::WellObservations> data;
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < Specs.size(); ++i) {
      fit::WellObservations w = TruthAt(model::Theis, Specs[i]);
      for (auto& p : w.Points) p.Drawdown += Offsets[i];
      data.push_back(w);
      sum += Specs[i].Count * Offsets[i] * Offsets[i];
      n += Specs[i].Count;
    }
    Overall = std::sqrt(sum / n);
    State = WithWells(model::Theis, Truth, Specs, data, Selected);
  }
};

TEST(WellFit, BandGivesTheMisfitOverallAndPerWell) {
  const OffsetWells wells;
  const std::vector<std::string> band = BandTexts(wells.State);
  char overall[64];
  std::snprintf(overall, sizeof overall, "RMSE %.4g m, n = 36", wells.Overall);
  EXPECT_NE(std::find(band.begin(), band.end(), overall), band.end()) << Joined(band);
  const std::string all = Joined(band);
  for (const char* item : {"P1 RMSE 0.01 n=10", "P2 RMSE 0.02 n=12", "P3 RMSE 0.03 n=14"})
    EXPECT_NE(all.find(item), std::string::npos) << item << "\n" << all;
  EXPECT_LE(band.size(), static_cast<std::size_t>(display::BandRows));
}

// Right after key 8 the band shows the fit's own lines, with its per-well misfit.
TEST(WellFit, BandAfterTheFitNamesEachWell) {
  ModelState state = ThreeWellTruth(model::Theis, Away(model::Theis, 2.0));
  ASSERT_TRUE(HandleFitKey(state, key::Fit));
  const std::vector<std::string> band = BandTexts(state);
  const std::string all = Joined(band);
  EXPECT_NE(all.find("n = 48"), std::string::npos) << all;
  EXPECT_NE(all.find("Wells:"), std::string::npos) << all;
  for (const char* r : {"r=10 ", "r=30 ", "r=90 "}) EXPECT_NE(all.find(r), std::string::npos) << r;
  EXPECT_LE(band.size(), static_cast<std::size_t>(display::BandRows));
}

// Eight wells with long names: the per-well misfit stays on at most two lines of the
// band's width, and the wells it has no room for are counted.
TEST(WellFit, ManyWellsKeepTheBandShort) {
  std::vector<PlannedWell> plan;
  std::vector<fit::WellObservations> data;
  const char* names[] = {"Piezometer-A1", "Piezometer-B2", "Piezometer-C3", "Piezometer-D4",
                         "Piezometer-E5", "Piezometer-F6", "Piezometer-G7", "Piezometer-H8"};
  for (int i = 0; i < 8; ++i) {
    plan.push_back({names[i], 10.0 * (i + 1), 9});
    data.push_back(TruthAt(model::Theis, plan.back()));
  }
  const ModelState state = WithWells(model::Theis, Away(model::Theis, 1.5), plan, data, 3);
  const std::vector<std::string> band = BandTexts(state);
  int wellLines = 0, named = 0, counted = 0;
  for (const std::string& line : band) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(display::BandColumns)) << line;
    const bool first = line.rfind("Wells:", 0) == 0;
    const bool continued = !first && line.rfind("      ", 0) == 0;
    if (!first && !continued) continue;
    ++wellLines;
    for (const char* name : names)
      if (line.find(std::string(name) + " RMSE") != std::string::npos) ++named;
    const auto more = line.find(" and ");
    if (more != std::string::npos) counted += std::atoi(line.c_str() + more + 5);
  }
  EXPECT_GE(wellLines, 1);
  EXPECT_LE(wellLines, 2);
  EXPECT_EQ(named + counted, 8) << Joined(band);
  EXPECT_LE(band.size(), static_cast<std::size_t>(display::BandRows));
}

struct FitRow {
  std::string Value, Unit;
};

std::map<std::string, FitRow> FitRows(const std::string& table) {
  std::map<std::string, FitRow> rows;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) f.push_back(field);
    f.resize(4);
    rows[f[0]] = {f[1], f[3]};
  }
  return rows;
}

// KelmoFit.csv of the offset wells: rmse and points over all, and per well at its r.
TEST(WellFit, FitTableHasTheRowsOfEachWell) {
  const OffsetWells wells;
  test::FakeFileSystem files;
  ASSERT_FALSE(WriteFitFile(files, wells.State));
  const auto rows = FitRows(files.Files.at("KelmoFit.csv"));
  ASSERT_TRUE(rows.contains("rmse") && rows.contains("points"));
  EXPECT_NEAR(std::stod(rows.at("rmse").Value), wells.Overall, 1e-12);
  EXPECT_EQ(rows.at("points").Value, "36");
  const char* r[] = {"10", "30", "90"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(r[i]);
    ASSERT_TRUE(rows.contains(std::string("rmse_") + r[i]));
    ASSERT_TRUE(rows.contains(std::string("points_") + r[i]));
    EXPECT_NEAR(std::stod(rows.at(std::string("rmse_") + r[i]).Value), wells.Offsets[i], 1e-12);
    EXPECT_EQ(rows.at(std::string("rmse_") + r[i]).Unit, "m");
    EXPECT_EQ(rows.at(std::string("points_") + r[i]).Value, std::to_string(wells.Specs[i].Count));
  }
}

// Two wells at one distance: their rows carry their names, the selected one (P2, at
// PiezDist) keeps its r.
TEST(WellFit, FitTableNamesWellsThatShareADistance) {
  OffsetWells wells;
  wells.State.Wells[2].Distance = 10;
  test::FakeFileSystem files;
  ASSERT_FALSE(WriteFitFile(files, wells.State));
  const auto rows = FitRows(files.Files.at("KelmoFit.csv"));
  for (const char* key : {"rmse_P1", "rmse_P3", "rmse_30", "points_P1", "points_P3"})
    EXPECT_TRUE(rows.contains(key)) << key;
  EXPECT_FALSE(rows.contains("rmse_10"));
}

// The lines of a curve table after its heading: (abscissa, drawdown) as written.
std::vector<std::pair<double, double>> TableRows(const std::string& text, std::string& heading) {
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, heading);
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r');
    const auto comma = line.find(',');
    rows.emplace_back(std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1)));
  }
  return rows;
}

// Key 7 through the graph loop with three wells: a table per well beside the specified
// ones, at KelmoOut.csv's times, with the drawdown at each well's own distance; the
// selected well's is KelmoOut.csv itself.
TEST(WellFit, KeySevenWritesTheCurveTableOfEachWell) {
  const model::SolutionType Cases[] = {model::Theis, model::LeakyArtesian,
                                       model::DischargeBoundary};
  for (const model::SolutionType solution : Cases) {
    SCOPED_TRACE(solution);
    test::FakePlatform p;
    ModelState state = ThreeWellTruth(solution, Truth);
    for (const char k : {'7', '\x1b'})
      p.Screen.KeyScript.Bytes.push_back(static_cast<std::uint8_t>(k));
    ASSERT_EQ(RunGraphScreen(state, p.View), RunEnd::Finished);
    const auto& files = p.Files.Files;
    ASSERT_TRUE(files.contains("KelmoOut.csv"));
    EXPECT_FALSE(files.contains("KelmoOut_0.csv") || files.contains("KelmoOut_4.csv"));
    std::string heading;
    const auto curve = TableRows(files.at("KelmoOut.csv"), heading);
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(state.PointsCount));
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string name = "KelmoOut_" + std::to_string(i + 1) + ".csv";
      SCOPED_TRACE(name);
      ASSERT_TRUE(files.contains(name));
      // A comment line names the well; the rest is a table as KelmoOut.csv is one.
      const std::string& file = files.at(name);
      const char* const Comments[] = {"# P1, r = 10 m\r\n", "# P2, r = 30 m\r\n",
                                      "# P3, r = 90 m\r\n"};
      const std::string comment = Comments[i];
      ASSERT_EQ(file.rfind(comment, 0), 0u) << file.substr(0, 40);
      const std::string table = file.substr(comment.size());
      if (static_cast<int>(i) == Selected) {
        EXPECT_EQ(table, files.at("KelmoOut.csv"));
      }
      std::string wellHeading;
      const auto rows = TableRows(table, wellHeading);
      EXPECT_EQ(wellHeading, "Time (days), Drawdown (m)\r");
      ASSERT_EQ(rows.size(), curve.size());
      for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].first, curve[k].first);
        // The truth's drawdown at the well's distance, to the table's 6 decimals.
        const double expected = solutions::ComputeDrawdown(solution, Truth, ThreeWells[i].Distance,
                                                           state.CurveTable[k + 1].Abscissa);
        EXPECT_NEAR(rows[k].second, expected, 5.1e-7) << "t = " << rows[k].first;
      }
    }
  }
}

// No per-well tables against distance, with one well, or with none.
TEST(WellFit, WellTablesOnlyForSeveralWellsAgainstTime) {
  struct Case {
    const char* Name;
    int Wells;
    bool Distance;
  };
  const Case Cases[] = {
      {"three wells against distance", 3, true}, {"one well", 1, false}, {"no wells", 0, false}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state = ThreeWellTruth(model::Theis, Truth);
    state.Wells.resize(static_cast<std::size_t>(c.Wells));
    state.DistanceMode = c.Distance;
    test::FakeFileSystem files;
    WriteWellTables(state, files);
    EXPECT_TRUE(files.Written.empty());
    EXPECT_TRUE(state.KeyMessages.empty());
  }
}

// A table that cannot be written keeps its older file and says so in the band; the
// other wells' tables are written all the same.
TEST(WellFit, UnwritableWellTableShowsInTheBand) {
  ModelState state = ThreeWellTruth(model::Theis, Truth);
  state.PointsCount = 5;
  for (int k = 1; k <= 5; ++k) state.CurveTable[k] = {0.01 * k, 0.0};
  test::FakeFileSystem files;
  files.Files["KelmoOut_2.csv"] = "older";
  files.Failing = {"KelmoOut_2.csv"};
  WriteWellTables(state, files);
  EXPECT_EQ(files.Written, (std::vector<std::string>{"KelmoOut_1.csv", "KelmoOut_3.csv"}));
  EXPECT_EQ(files.Files.at("KelmoOut_2.csv"), "older");
  ASSERT_EQ(state.KeyMessages.size(), 1u);
  EXPECT_EQ(state.KeyMessages[0].Text, "Unable to write to file KelmoOut_2.csv");
}

// The figure of three wells: one observed series and one model line per well, named
// "P1, r = 10 m", in the print colour of the well's screen colour; no single model line.
TEST(WellFit, FigureShowsEveryWellInItsColour) {
  ModelState state = ThreeWellTruth(model::Theis, Truth);
  state.PlotRange = {1e-3, 10, 0, 3};
  const display::FigureContent content = FigureContentOf(state);
  const char* names[] = {"P1, r = 10 m", "P2, r = 30 m", "P3, r = 90 m"};
  // Selected P2: light blue, printed blue (0); P1 and P3 take the first two other
  // colours, light cyan (teal, 4) and brown (5).
  const int colours[] = {4, 0, 5};
  EXPECT_TRUE(content.Model.Points.empty());
  ASSERT_EQ(content.Observed.size(), 3u);
  ASSERT_EQ(content.WellLines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const display::PointSeries& observed = content.Observed[i];
    const display::LineSeries& line = content.WellLines[i];
    EXPECT_EQ(observed.Name, names[i]);
    EXPECT_EQ(line.Name, names[i]);
    EXPECT_EQ(observed.ColourIndex, colours[i]);
    EXPECT_EQ(line.ColourIndex, colours[i]);
    const fit::WellObservations truth = TruthAt(model::Theis, ThreeWells[i]);
    ASSERT_EQ(observed.Points.size(), truth.Points.size());
    for (std::size_t k = 0; k < truth.Points.size(); ++k) {
      EXPECT_EQ(observed.Points[k].Abscissa, truth.Points[k].Time);
      EXPECT_EQ(observed.Points[k].Drawdown, truth.Points[k].Drawdown);
    }
    ASSERT_FALSE(line.Points.empty());
    for (const display::DataPoint& p : line.Points)
      EXPECT_DOUBLE_EQ(p.Drawdown, solutions::ComputeDrawdown(model::Theis, Truth,
                                                              ThreeWells[i].Distance, p.Abscissa));
  }

  // On the page: a solid line in each well's colour, and one legend entry per well.
  const display::Figure figure = FigureOf(state);
  std::set<std::string> lineColours;
  for (const auto& item : figure.Items)
    if (const auto* line = std::get_if<display::FigurePolyline>(&item); line && !line->Dashed) {
      EXPECT_FALSE(line->Colour == display::ink::Model);
      lineColours.insert(std::to_string(line->Colour.R) + "," + std::to_string(line->Colour.G) +
                         "," + std::to_string(line->Colour.B));
    }
  for (const int c : colours) {
    const display::Rgb rgb = display::SeriesColour(c);
    EXPECT_TRUE(lineColours.contains(std::to_string(rgb.R) + "," + std::to_string(rgb.G) + "," +
                                     std::to_string(rgb.B)))
        << c;
  }
  const std::vector<std::string> texts = display::FigureTexts(figure);
  for (const char* name : names) EXPECT_EQ(std::count(texts.begin(), texts.end(), name), 1) << name;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Theis"), 1);
}

// Eight wells print in eight different colours, none of them the model's red; with one
// well the figure is as before: the single named model line and no well lines.
TEST(WellFit, FigureColoursOfTheWellsPrintApart) {
  std::vector<PlannedWell> plan;
  std::vector<fit::WellObservations> data;
  for (int i = 0; i < 8; ++i) {
    plan.push_back({"W", 10.0 + i, 9});
    data.push_back(TruthAt(model::Theis, plan.back()));
  }
  for (const int selected : {0, 5, 7}) {
    SCOPED_TRACE(selected);
    ModelState state = WithWells(model::Theis, Truth, plan, data, selected);
    state.PlotRange = {1e-3, 10, 0, 3};
    const display::FigureContent content = FigureContentOf(state);
    std::set<int> seen;
    for (const auto& line : content.WellLines) {
      seen.insert(line.ColourIndex);
      EXPECT_FALSE(display::SeriesColour(line.ColourIndex) == display::ink::Model);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(content.WellLines[static_cast<std::size_t>(selected)].ColourIndex, 0);
  }

  ModelState one = ThreeWellTruth(model::Theis, Truth);
  one.Wells = {one.Wells[Selected]};  // the selected well alone
  one.PlotRange = {1e-3, 10, 0, 3};
  const display::FigureContent content = FigureContentOf(one);
  EXPECT_TRUE(content.WellLines.empty());
  EXPECT_EQ(content.Model.Name, "Theis");
  EXPECT_FALSE(content.Model.Points.empty());
  ASSERT_EQ(content.Observed.size(), 1u);
  EXPECT_EQ(content.Observed[0].Name, "Observed");
}

}  // namespace
}  // namespace kelmo::control
