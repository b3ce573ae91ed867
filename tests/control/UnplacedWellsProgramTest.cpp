// Several wells through the whole program (kelmo-headless), some without r: key 8
// refuses the joint fit in the band, naming the other wells without r, and the curve
// stays where it was; with r given in the settings the same wells are fitted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "display/Layout.h"
#include "support/HeadlessRun.h"

namespace {

using kelmo::imagefiles::PngFile;
using kelmo::test::Differing;
using kelmo::test::HeadlessRun;
using kelmo::test::InBand;

constexpr int ScreenRows = 417;

std::string Csv(double scale) {
  std::string csv = "time,drawdown\n";
  char row[80];
  for (double t = 1e-3; t < 5; t *= 1.5) {
    std::snprintf(row, sizeof row, "%.17g,%.17g\n", t, scale * (0.5 + 0.4 * std::log10(t / 1e-3)));
    csv += row;
  }
  return csv;
}

TEST(UnplacedWellsProgram, KeyEightNamesTheOtherWellsWithoutR) {
  struct Case {
    const char* Name;
    std::string Settings;  // KelmoIn.txt after line 16
    const char* Refusal;   // nullptr: the fit runs
    const char* Remedy;    // the second line of a refusal too long for one
  };
  const Case Cases[] = {
      {"no r anywhere", "", "Fit refused: no distance for P2.csv, P3.csv",
       "Give r in KelmoIn.txt for each ([file NAME] r = ...)"},
      {"r of P3 in the settings", "[file P3.csv]\r\nr = 60 m\r\n",
       "Fit refused: no distance for P2.csv",
       "Give r in KelmoIn.txt for each ([file NAME] r = ...)"},
      {"r of the other wells in the settings",
       "[file P2.csv]\r\nr = 40 m\r\n[file P3.csv]\r\nr = 60 m\r\n", nullptr, nullptr},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    HeadlessRun run;
    run.Write("P1.csv", Csv(1.0));
    run.Write("P2.csv", Csv(0.8));
    run.Write("P3.csv", Csv(0.6));
    run.Write("KelmoIn.txt",
              kelmo::test::ParameterFile({{16, "P1.csv;P2.csv;P3.csv"}}) + c.Settings);
    ASSERT_EQ(run.Keys("1 shot:before.png 8 shot:after.png Esc"), 0) << run.Stdout;
    const PngFile before = run.Shot("before.png"), after = run.Shot("after.png");
    ASSERT_TRUE(before.Ok && after.Ok);
    if (c.Refusal == nullptr) {
      EXPECT_FALSE(InBand(after, "Fit refused: no distance for", kelmo::display::colour::LightRed));
      EXPECT_GT(Differing(after, before, ScreenRows), 0) << "the fitted curve";
      continue;
    }
    EXPECT_TRUE(InBand(after, c.Refusal, kelmo::display::colour::LightRed));
    if (c.Remedy) EXPECT_TRUE(InBand(after, c.Remedy, kelmo::display::colour::LightRed));
    EXPECT_EQ(Differing(after, before, ScreenRows), 0) << "nothing changed";
  }
}

}  // namespace
