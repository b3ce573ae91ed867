// Several observation wells through the whole program (kelmo-headless), each case in a
// folder of its own: the question of the text phase, each well's points and curve in its
// colour at the pixels the transforms give, the legend in the band, key W, the wells
// against distance, Up then Down, and one well's screen as it was before there could be
// several.

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "display/Band.h"
#include "display/Layout.h"
#include "display/Transforms.h"
#include "observations/DisplayFileBytes.h"
#include "support/HeadlessRun.h"

namespace {

using kelmo::imagefiles::PngFile;
using kelmo::test::At;
using kelmo::test::Differing;
using kelmo::test::HeadlessRun;
using kelmo::test::InBand;
using kelmo::test::TextAt;
using namespace kelmo::display;

// The default model (Theis, T = 60, S = 0.05, Q = 200, r = 20, 75 samples) on the given
// scale (line 2) with line 16 as given.
std::string ParameterFile(const std::string& line16, const std::string& scale = "Semilog") {
  return kelmo::test::ParameterFile({{2, scale}, {16, line16}});
}

// Text of a band row starting at a column.
::testing::AssertionResult InBandAt(const PngFile& png, int row, int column,
                                    const std::string& text, std::uint8_t colour) {
  return TextAt(png, BandTextX + 8 * column, BandRowY(row), text, colour);
}

// The band row of the well legend: the misfit lines of the observations stand above it.
int LegendRow(const PngFile& png) {
  for (int row = 0; row < BandRows; ++row)
    if (InBandAt(png, row, 0, "Wells (W):", colour::LightGrey)) return row;
  return -1;
}

// The 5 x 5 marker centred at (x, y) is all of colour.
bool MarkerAt(const PngFile& png, int x, int y, std::uint8_t colour) {
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (At(png, x + dx, y + dy) != colour) return false;
  return true;
}

// Pixels of the colour above the band (rows 0 to 416).
int CountColour(const PngFile& png, std::uint8_t colour) {
  return kelmo::test::CountColour(png, colour, BandTop);
}

// Theis drawdown of the default model (Q = 200 m3/d, T = 60 m2/d, S = 0.05) at r and t,
// with Boost's E1.
double Theis(double r, double t) {
  return 200 / (4 * std::numbers::pi * 60) * boost::math::expint(1, r * r * 0.05 / (4 * 60 * t));
}

// 64-bit FNV-1a of the pixel indices of rows 0 to 416, the screen the layout fixes.
std::uint64_t ScreenHash(const PngFile& png) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < 640 * 417; ++i) {
    hash ^= png.Indices[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Reading {
  double Time, Drawdown;
};

std::string Csv(const std::string& comments, const std::vector<Reading>& readings) {
  std::string text = comments + "time,drawdown\n";
  char line[96];
  for (const auto& r : readings) {
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", r.Time, r.Drawdown);
    text += line;
  }
  return text;
}

// Eight readings at 0.5, 1, 2, ... 64 days with drawdowns step, 2 step, ... 8 step.
std::vector<Reading> Readings(double step) {
  std::vector<Reading> readings;
  double t = 0.5;
  for (int i = 1; i <= 8; ++i, t *= 2) readings.push_back({t, step * i});
  return readings;
}

// Three wells on the linear scale: P1 (a.txt, r = 30 m, Q = 788), b.txt (r = 90 m) with
// a last reading at (1000 days, 10 m) and c.CTD (r = 5000 m, drawdowns to 8 m); the
// answer n keeps Q = 200. The
// readings fix the axes: against time 0 to 1000 days and 0 to 10 m (the curve alone
// would end at 300 days and 2 m); against distance at Time = 50 days, where every well's
// nearest reading is the one at 64 days, 0 to 5000 m and 0 to 8 m.
void WriteThreeWells(const HeadlessRun& run) {
  run.Write("a.txt", Csv("# Q = 788 m3/d\n# r = 30 m\n# well = P1\n", Readings(0.05)));
  std::vector<Reading> b = Readings(0.025);
  b.push_back({1000, 10});
  run.Write("b.txt", Csv("# r = 90 m\n", b));
  std::vector<kelmo::test::Rec> c;
  for (const Reading& r : Readings(1)) c.push_back({r.Time, r.Drawdown, 788});
  run.Write("c.CTD", kelmo::test::DisplayFile(5000, c));
  run.Write("KelmoIn.txt", ParameterFile("a.txt; b.txt ;c.CTD", "LinGrap"));
}

TEST(WellsProgram, ThreeWellsEachInItsColourWithTheLegend) {
  HeadlessRun run;
  WriteThreeWells(run);
  ASSERT_EQ(run.Keys("n shot:graph.png W shot:w.png Up shot:up.png Down shot:down.png "
                     "w shot:w2.png 2 shot:distance.png Esc"),
            0)
      << run.Stdout;
  EXPECT_NE(run.Stdout.find("   About to read 3 observation wells.  Should the Q value of their "
                            "files\n take precedence over that in KelmoIn.txt? Each well keeps "
                            "its own r.\n (y/n)? "),
            std::string::npos)
      << run.Stdout;

  const PngFile graph = run.Shot("graph.png");
  ASSERT_TRUE(graph.Ok);
  // b.txt's reading at (1000 days, 10 m): the corner of the box, in the first other colour.
  const int x1000 = LinearX(1000, 0, 1000), y10 = LinearY(10, 0, 10);
  EXPECT_EQ(x1000, BoxRight);
  EXPECT_EQ(y10, BoxBottom);
  EXPECT_TRUE(MarkerAt(graph, x1000, y10, colour::OtherWellColours[0]));
  // c.CTD's reading at (64 days, 8 m), in the second.
  EXPECT_TRUE(
      MarkerAt(graph, LinearX(64, 0, 1000), LinearY(8, 0, 10), colour::OtherWellColours[1]));
  // Each well's curve ends at the 75th sample time at its own distance, in its colour.
  const double t75 = 0.000694444 * std::pow(2.0, 74 / 4.0);
  const struct {
    double Distance;
    std::uint8_t Colour;
  } Curves[] = {{30, colour::LightGreen},
                {90, colour::OtherWellColours[0]},
                {5000, colour::OtherWellColours[1]}};
  for (const auto& curve : Curves) {
    SCOPED_TRACE(curve.Distance);
    EXPECT_TRUE(MarkerAt(graph, LinearX(t75, 0, 1000), LinearY(Theis(curve.Distance, t75), 0, 10),
                         curve.Colour));
  }
  EXPECT_TRUE(TextAt(graph, 321, 332, "DischRate=   200", colour::Cyan));
  EXPECT_TRUE(TextAt(graph, 481, 332, "PiezDist=    30", colour::Cyan));
  // The legend: the first band row, each well in its colour, the selected in brackets.
  ASSERT_GE(LegendRow(graph), 0);
  EXPECT_TRUE(InBandAt(graph, LegendRow(graph), 11, "[P1 r=30 m]", colour::LightBlue));
  EXPECT_TRUE(InBandAt(graph, LegendRow(graph), 24, "b.txt r=90 m", colour::OtherWellColours[0]));
  EXPECT_TRUE(InBandAt(graph, LegendRow(graph), 38, "c.CTD r=5000 m", colour::OtherWellColours[1]));

  // Key W: b.txt is selected; its r is PiezDist, its points light blue, P1's the first
  // other colour. The graph is redrawn for it: the curve now reaches its last reading
  // (83 samples, to 1030 days), so the time axis runs to 2000 days.
  const PngFile w = run.Shot("w.png");
  ASSERT_TRUE(w.Ok);
  EXPECT_TRUE(TextAt(w, 481, 332, "PiezDist=    90", colour::Cyan));
  EXPECT_TRUE(MarkerAt(w, LinearX(1000, 0, 2000), y10, colour::LightBlue));
  EXPECT_TRUE(MarkerAt(w, LinearX(64, 0, 2000), LinearY(8, 0, 10), colour::OtherWellColours[1]));
  EXPECT_TRUE(InBandAt(w, LegendRow(w), 11, "P1 r=30 m", colour::OtherWellColours[0]));
  EXPECT_TRUE(InBandAt(w, LegendRow(w), 22, "[b.txt r=90 m]", colour::LightBlue));

  // Up then Down gives back the same screen; Up alone moves the curves.
  const PngFile up = run.Shot("up.png"), down = run.Shot("down.png");
  ASSERT_TRUE(up.Ok && down.Ok);
  EXPECT_GT(Differing(w, up), 0);
  EXPECT_EQ(Differing(w, down), 0);

  // Key w (lower case) moves on to c.CTD; the raised sample count stays, and with it
  // the time axis to 2000 days.
  const PngFile w2 = run.Shot("w2.png");
  ASSERT_TRUE(w2.Ok);
  EXPECT_TRUE(TextAt(w2, 481, 332, "PiezDist=  5000", colour::Cyan));
  EXPECT_TRUE(MarkerAt(w2, LinearX(1000, 0, 2000), y10, colour::OtherWellColours[1]));
  EXPECT_TRUE(MarkerAt(w2, LinearX(64, 0, 2000), LinearY(8, 0, 10), colour::LightBlue));

  // Against distance: one point per well, its reading at 64 days at its own distance, in
  // its colour (c.CTD selected).
  const PngFile distance = run.Shot("distance.png");
  ASSERT_TRUE(distance.Ok);
  const struct {
    double Distance, Drawdown;
    std::uint8_t Colour;
  } Points[] = {{30, 0.4, colour::OtherWellColours[0]},
                {90, 0.2, colour::OtherWellColours[1]},
                {5000, 8, colour::LightBlue}};
  for (const auto& p : Points) {
    SCOPED_TRACE(p.Distance);
    EXPECT_TRUE(
        MarkerAt(distance, LinearX(p.Distance, 0, 5000), LinearY(p.Drawdown, 0, 8), p.Colour));
  }
  EXPECT_EQ(CountColour(distance, colour::LightBlue), 25);
  EXPECT_EQ(CountColour(distance, colour::OtherWellColours[0]), 25);
  EXPECT_EQ(CountColour(distance, colour::OtherWellColours[1]), 25);
}

TEST(WellsProgram, MoreThanEightWellsShowTheFirstEightAndSaySo) {
  HeadlessRun run;
  std::string line;
  for (int i = 1; i <= 9; ++i) {
    const std::string name = std::string("w") + std::to_string(i) + ".txt";
    run.Write(name,
              Csv("# r = " + std::to_string(10 * i) + " m\n# well = W" + std::to_string(i) + "\n",
                  Readings(0.01 * i)));
    line += (i > 1 ? ";" : "") + name;
  }
  run.Write("KelmoIn.txt", ParameterFile(line));
  ASSERT_EQ(run.Keys("shot:graph.png Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("   9 observation wells read, the first 8 are shown\n"),
            std::string::npos)
      << run.Stdout;
  const PngFile graph = run.Shot("graph.png");
  ASSERT_TRUE(graph.Ok);
  EXPECT_TRUE(InBand(graph, "9 observation wells read, the first 8 are shown"));
  EXPECT_TRUE(InBandAt(graph, LegendRow(graph), 11, "[W1 r=10 m]", colour::LightBlue));
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(CountColour(graph, colour::OtherWellColours[k]), 0);
  }
}

// One display file: the screen of rows 0 to 416 as the program showed it before it
// could read several wells (hashes of the screenshots of that build, same keys); key W
// adds only its line to the band; and the same file through a list whose other file is
// missing shows the same screen.
TEST(WellsProgram, OneWellShowsTheScreenAsBefore) {
  std::vector<kelmo::test::Rec> records;
  for (int i = 1; i <= 20; ++i) records.push_back({0.0005 * i * i, 0.15 * i, 788});
  const std::string file = kelmo::test::DisplayFile(30, records);
  struct Case {
    const char* Line16;
    const char* Keys;
  };
  const Case Cases[] = {
      {"obs.ctd", "y shot:1.png Up shot:2.png W shot:w.png Up shot:3.png 2 shot:4.png Esc"},
      {"obs.ctd;missing.ctd",
       "y shot:1.png Up shot:2.png W shot:w.png Up shot:3.png 2 shot:4.png Esc"},
  };
  // Rows 0 to 416 after y (Q = 788, r = 30), Up, Up again and key 2, from the
  // screenshots of the build before the program read several wells, with the same file
  // and the same keys but W.
  const std::uint64_t Before[4] = {0x1865cb139fd77980ull, 0x598c37071f72cb35ull,
                                   0x63ac2badd7a23b59ull, 0x5562816204d9c402ull};
  for (std::size_t k = 0; k < std::size(Cases); ++k) {
    const Case& c = Cases[k];
    SCOPED_TRACE(c.Line16);
    HeadlessRun run;
    run.Write("obs.ctd", file);
    run.Write("KelmoIn.txt", ParameterFile(c.Line16));
    ASSERT_EQ(run.Keys(c.Keys), 0) << run.Stdout;
    const std::vector<PngFile> shots = {run.Shot("1.png"), run.Shot("2.png"), run.Shot("3.png"),
                                        run.Shot("4.png")};
    const PngFile &one = shots[0], &two = shots[1], w = run.Shot("w.png");
    ASSERT_TRUE(w.Ok);
    for (std::size_t i = 0; i < shots.size(); ++i) {
      ASSERT_TRUE(shots[i].Ok);
      EXPECT_EQ(ScreenHash(shots[i]), Before[i])
          << i + 1 << ": " << std::hex << ScreenHash(shots[i]);
    }
    EXPECT_EQ(Differing(two, w, BandTop), 0);
    EXPECT_TRUE(
        InBand(w, "One observation well: key W chooses among several (line 16: a.txt;b.txt)"));
    for (const std::uint8_t other : colour::OtherWellColours)
      EXPECT_EQ(CountColour(one, other), 0) << int(other);
  }
}

}  // namespace
