// The fit table, byte for byte: the rows of the parameters the solution uses in the
// mode, the standard errors only while the values are those of the last fit, "held" for
// held ones, the misfit rows and the per-well rows; CR LF line ends. Reals are the
// shortest text that reads back to the same double: the expected digits are those of
// Python's repr of the same doubles, in the shorter of fixed and exponent form, and each
// is read back below.

#include "datafiles/FitTable.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/Fakes.h"

namespace kelmo::datafiles {
namespace {

namespace slot = model::slot;
using model::ParamSet;

constexpr ParamSet Params = {0, 123.5, 2.5e-4, 200, 20, 50, 10, 150, 100, 8.25};

fit::GoodnessOfFit TwoWells() {
  fit::GoodnessOfFit g;
  g.Points = 35;
  g.Ssr = 0.00531;
  g.Rmse = 0.0123;
  g.Wells = {{20.0, 20, 0.004, 0.3}, {0.1, 15, 0.00131, 0.07}};
  return g;
}

fit::FitResult SemiboundedFit() {
  fit::FitResult fit;
  fit.Ok = true;
  fit.Solution = model::Semibounded;
  fit.Params = Params;
  fit.Free[slot::Trans] = fit.Free[slot::Storage] = fit.Free[slot::BoundDist] = true;
  fit.StdError[slot::Trans] = 0.1;
  fit.StdError[slot::Storage] = 1e-4;
  fit.StdError[slot::BoundDist] = 12.5;
  return fit;
}

TEST(FitTable, CurrentFitOfTwoWellsWithOneParameterHeld) {
  model::SlotFlags held{};
  held[slot::TransB] = true;
  const FitTableContent content{model::Semibounded, false,           Params, held,
                                TwoWells(),         SemiboundedFit()};
  EXPECT_EQ(FitTableText(content),
            "quantity,value,standard_error,unit\r\n"
            "Trans,123.5,0.1,m2/day\r\n"
            "Storage,0.00025,1e-04,-\r\n"
            "DischRate,200,,m3/day\r\n"
            "PiezDist,20,,m\r\n"
            "BoundDist,150,12.5,m\r\n"
            "TransB,8.25,held,m2/day\r\n"
            "solution,Semibounded,,\r\n"
            "rmse,0.0123,,m\r\n"
            "points,35,,-\r\n"
            "ssr,0.00531,,m2\r\n"
            "rmse_20,0.3,,m\r\n"
            "points_20,20,,-\r\n"
            "rmse_0.1,0.07,,m\r\n"
            "points_0.1,15,,-\r\n");
  struct Case {
    const char* Text;
    double Value;
  };
  for (const Case& c : {Case{"0.1", 0.1},
                        {"0.00025", 2.5e-4},
                        {"1e-04", 1e-4},
                        {"0.00531", 0.00531},
                        {"0.3", 0.3},
                        {"0.07", 0.07},
                        {"0.0123", 0.0123}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(std::strtod(c.Text, nullptr), c.Value);
  }
}

// Once a value moves, or the solution changes, the standard errors are no longer those
// of the values shown; a held parameter stays marked.
TEST(FitTable, StandardErrorsOnlyWhileTheValuesAreThoseOfTheFit) {
  model::SlotFlags held{};
  held[slot::TransB] = true;
  ParamSet moved = Params;
  moved[slot::DischRate] = 250;
  fit::FitResult failed = SemiboundedFit();
  failed.Ok = false;
  struct Case {
    const char* Name;
    ParamSet Values;
    std::optional<fit::FitResult> LastFit;
  };
  const Case Cases[] = {
      {"a value changed", moved, SemiboundedFit()},
      {"no fit yet", Params, std::nullopt},
      {"the fit failed", Params, failed},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const FitTableContent content{model::Semibounded, false, c.Values, held, TwoWells(), c.LastFit};
    const std::string text = FitTableText(content);
    EXPECT_NE(text.find("Trans,123.5,,m2/day\r\nStorage,0.00025,,-\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("BoundDist,150,,m\r\nTransB,8.25,held,m2/day\r\n"), std::string::npos)
        << text;
  }
}

TEST(FitTable, DistanceModeOfOneWellWithoutPoints) {
  fit::GoodnessOfFit none;
  none.Wells = {{20.0, 0, 0.0, 0.0}};
  // The fit is current; Storage is held, and DischRate is marked too, but only a
  // parameter a fit could change shows "held".
  model::SlotFlags held{};
  held[slot::Storage] = held[slot::DischRate] = true;
  fit::FitResult theis = SemiboundedFit();
  theis.Solution = model::Theis;
  const FitTableContent content{model::Theis, true, Params, held, none, theis};
  EXPECT_EQ(FitTableText(content),
            "quantity,value,standard_error,unit\r\n"
            "Trans,123.5,0.1,m2/day\r\n"
            "Storage,0.00025,held,-\r\n"
            "DischRate,200,,m3/day\r\n"
            "Time,50,,days\r\n"
            "solution,Theis,,\r\n"
            "rmse,,,m\r\n"
            "points,0,,-\r\n"
            "ssr,,,m2\r\n");
}

TEST(FitTable, SolutionNamesAsTheChoiceBarShowsThem) {
  const char* Names[] = {"Theis", "Discharge boundary", "Recharge boundary", "Semibounded", "Leaky",
                         "Strip", "Semibounded strip"};
  for (int s = 0; s < model::SolutionCount; ++s) {
    SCOPED_TRACE(s);
    const FitTableContent content{
        static_cast<model::SolutionType>(s), false, Params, {}, {}, std::nullopt};
    EXPECT_NE(FitTableText(content).find(std::string("\r\nsolution,") + Names[s] + ",,\r\n"),
              std::string::npos);
  }
}

TEST(FitTable, WrittenWholeUnderItsNameOrAMessage) {
  const FitTableContent content{model::Theis, false, Params, {}, TwoWells(), std::nullopt};
  test::FakeFileSystem files;
  EXPECT_EQ(WriteFitTable(files, content), std::nullopt);
  EXPECT_EQ(files.Files["KelmoFit.csv"], FitTableText(content));
  files.Failing.insert("KelmoFit.csv");
  EXPECT_EQ(WriteFitTable(files, content), "Unable to write to file KelmoFit.csv");
}

// The rows of each well: rmse_<r> while no other well shares r, as stored tables have
// them; wells that share one by their names, or by their place where a name cannot
// stand in a row name or would repeat another key.
TEST(FitTable, WellRowsAreKeyedByDistanceThenNameThenIndex) {
  struct Case {
    const char* Name;
    std::vector<double> Distances;
    std::vector<std::string> Names;
    std::vector<std::string> Keys;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case Cases[] = {
      {"distinct distances keep r", {20, 0.1, 35}, {"P1", "P2", "P3"}, {"20", "0.1", "35"}},
      {"a shared r takes the names", {20, 20, 35}, {"P1", "P2", "P3"}, {"P1", "P2", "35"}},
      {"no names: the index", {20, 20}, {}, {"well1", "well2"}},
      {"an empty name", {20, 20}, {"P1", ""}, {"P1", "well2"}},
      {"one name twice", {20, 20}, {"P", "P"}, {"well1", "well2"}},
      {"a name that is another well's r", {20, 20, 35}, {"35", "P2", "P3"}, {"well1", "P2", "35"}},
      {"names a CSV field cannot hold",
       {20, 20, 20, 20},
       {"a,b", "say \"x\"", " P3", "P\r4"},
       {"well1", "well2", "well3", "well4"}},
      {"a name of the index form", {20, 20, 20}, {"well3", "P2", "x"}, {"well1", "P2", "x"}},
      {"r not finite", {nan, 20}, {"deep", "P2"}, {"deep", "20"}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WellRowKeys(c.Distances, c.Names), c.Keys);
  }
}

// Two wells at one distance: their rows are told apart in the table itself.
TEST(FitTable, TwoWellsAtOneDistanceHaveRowsOfTheirOwn) {
  fit::GoodnessOfFit g = TwoWells();
  g.Wells[1].Distance = 20.0;
  FitTableContent content{model::Theis, false, Params, {}, g, std::nullopt};
  for (const auto& [names, first, second] :
       {std::tuple<std::vector<std::string>, std::string, std::string>{{"P1", "P2"}, "P1", "P2"},
        {{}, "well1", "well2"}}) {
    content.WellNames = names;
    const std::string text = FitTableText(content);
    EXPECT_NE(text.find("rmse_" + first + ",0.3,,m\r\npoints_" + first + ",20,,-\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("rmse_" + second + ",0.07,,m\r\npoints_" + second + ",15,,-\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("rmse_20"), std::string::npos) << text;
  }
}

// An SSR beyond the double range (residuals near 1.3e154) and any other value that is
// not finite leave their fields empty: the table holds no "inf" or "nan".
TEST(FitTable, NoFieldHoldsANumberThatIsNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  fit::GoodnessOfFit g = TwoWells();
  g.Ssr = inf;
  g.Rmse = 1.3e154;
  g.Wells[0].Ssr = inf;
  g.Wells[0].Rmse = 1.3e154;
  g.Wells[1].Distance = std::numeric_limits<double>::quiet_NaN();
  fit::FitResult fit = SemiboundedFit();
  fit.StdError[slot::BoundDist] = inf;
  const FitTableContent content{model::Semibounded, false, Params, {}, g, fit};
  const std::string text = FitTableText(content);
  EXPECT_NE(text.find("\r\nBoundDist,150,,m\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nrmse,1.3e+154,,m\r\npoints,35,,-\r\nssr,,,m2\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nrmse_20,1.3e+154,,m\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nrmse_well2,0.07,,m\r\n"), std::string::npos) << text;
  for (const char* word : {"inf", "nan", "Inf", "NaN"})
    EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
}

}  // namespace
}  // namespace kelmo::datafiles
