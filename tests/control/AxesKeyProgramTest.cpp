// Key A through the whole program (kelmo-headless): the screen after it is the screen of
// a parameter file that gives the same first time and count, and the band says what it
// did.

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

// The rows of the specified screen, above the band.
constexpr int ScreenRows = 417;

// 0.33 days of data from 1e-4 days, without Q or r (no question at start-up).
std::string ThirdOfADay() {
  std::string csv = "time,drawdown\n";
  char row[80];
  for (double t = 1e-4; t < 0.33; t *= 2) {
    std::snprintf(row, sizeof row, "%.17g,%.17g\n", t, 0.2 + 0.3 * std::log10(t / 1e-4));
    csv += row;
  }
  return csv + "0.33,1.3\n";
}

TEST(AxesKeyProgram, TheGraphSpansTheDecadesOfTheDataInEitherCase) {
  // 90 samples from the default first time: the last at 3458 days, the axis to 1e4 days.
  HeadlessRun byHand;
  byHand.Write("obs.csv", ThirdOfADay());
  byHand.Write("KelmoIn.txt",
               kelmo::test::ParameterFile({{13, "0.0001"}, {15, "54"}, {16, "obs.csv"}}));
  ASSERT_EQ(byHand.Keys("1 shot:graph.png Esc"), 0) << byHand.Stdout;
  const PngFile expected = byHand.Shot("graph.png");
  ASSERT_TRUE(expected.Ok);

  for (const char* key : {"a", "A"}) {
    SCOPED_TRACE(key);
    HeadlessRun run;
    run.Write("obs.csv", ThirdOfADay());
    run.Write("KelmoIn.txt", kelmo::test::ParameterFile({{15, "90"}, {16, "obs.csv"}}));
    ASSERT_EQ(run.Keys("1 shot:before.png " + std::string(key) + " shot:after.png Esc"), 0)
        << run.Stdout;
    const PngFile before = run.Shot("before.png"), after = run.Shot("after.png");
    ASSERT_TRUE(before.Ok && after.Ok);
    EXPECT_EQ(Differing(after, expected, ScreenRows), 0);
    EXPECT_GT(Differing(after, before, ScreenRows), 0);
    EXPECT_TRUE(InBand(after, "Axes from the data: 1e-04 to 1 days, 54 points"));
  }
}

// Against distance the key says why and leaves the screen as it was.
TEST(AxesKeyProgram, AgainstDistanceTheScreenStays) {
  HeadlessRun run;
  run.Write("obs.csv", ThirdOfADay());
  run.Write("KelmoIn.txt", kelmo::test::ParameterFile({{16, "obs.csv"}}));
  ASSERT_EQ(run.Keys("2 shot:before.png A shot:after.png Esc"), 0) << run.Stdout;
  const PngFile before = run.Shot("before.png"), after = run.Shot("after.png");
  ASSERT_TRUE(before.Ok && after.Ok);
  EXPECT_EQ(Differing(after, before, ScreenRows), 0);
  EXPECT_TRUE(
      InBand(after, "Key A sets the time axis from the data: press 2 for drawdown against time"));
}

}  // namespace
