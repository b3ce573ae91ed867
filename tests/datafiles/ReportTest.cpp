#include "datafiles/Report.h"

#include <gtest/gtest.h>

namespace kelmo::datafiles {
namespace {

using model::ParamSet;

// Slots 1 to 9: Trans, Storage, DischRate, PiezDist, Time, LeakCoef, BoundDist,
// Width, TransB.
constexpr ParamSet Defaults = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};

TEST(Report, TheisWithTheDefaultsHasSixLines) {
  EXPECT_EQ(ReportText(model::Theis, Defaults),
            "   Aquifer drawdown simulation produced by Kelmo\r\n"
            "   The units are days and metres\r\n"
            "Solution type: Theis\r\n"
            "Variable values are below:\r\n"
            "Transmissivity=60.00, storage coefficient=0.05000000,\r\n"
            "Q=200.00, R=20.00, duration of discharge=50.000\r\n");
}

TEST(Report, SemiboundedStripListsT2ThenWidth) {
  const ParamSet params = {7, 1234.5678, 4e-9, 1500, 35.5, 0.25, 12, 80, 250.126, 7.004};
  EXPECT_EQ(ReportText(model::SemiboundedStrip, params),
            "   Aquifer drawdown simulation produced by Kelmo\r\n"
            "   The units are days and metres\r\n"
            "Solution type: Semistrip\r\n"
            "Variable values are below:\r\n"
            "Transmissivity=1234.57, storage coefficient=0.00000000,\r\n"
            "T2=7.00,\r\n"
            "strip width=250.13,\r\n"
            "Q=1500.00, R=35.50, duration of discharge=0.250\r\n");
}

TEST(Report, SolutionLinesBetweenTheTransmissivityAndTheLastLine) {
  const std::string head =
      "   Aquifer drawdown simulation produced by Kelmo\r\n"
      "   The units are days and metres\r\n";
  const std::string values =
      "Variable values are below:\r\n"
      "Transmissivity=60.00, storage coefficient=0.05000000,\r\n";
  const std::string last = "Q=200.00, R=20.00, duration of discharge=50.000\r\n";
  struct Case {
    model::SolutionType Solution;
    std::string Name;
    std::string Extra;
  };
  const Case Cases[] = {
      {model::DischargeBoundary, "Discharge boundary", "boundary distance=100.00,\r\n"},
      {model::RechargeBoundary, "Recharge boundary", "boundary distance=100.00,\r\n"},
      {model::Semibounded, "Semibounded", "T2=10.00,\r\n"},
      {model::LeakyArtesian, "Leaky artesian", "leakage coefficient=10.00,\r\n"},
      {model::StripAquifer, "Strip", "strip width=100.00,\r\n"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReportText(c.Solution, Defaults),
              head + "Solution type: " + c.Name + "\r\n" + values + c.Extra + last);
  }
}

TEST(Report, NegativeValuesCarryTheirSign) {
  ParamSet params = Defaults;
  params[model::slot::Trans] = -3.456;
  params[model::slot::Time] = -0.0626;
  const auto text = ReportText(model::Theis, params);
  EXPECT_NE(text.find("Transmissivity=-3.46, "), std::string::npos) << text;
  EXPECT_NE(text.find("duration of discharge=-0.063\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace kelmo::datafiles
