#include "display/Band.h"

#include <gtest/gtest.h>

#include "display/ScreenTestSupport.h"

namespace kelmo::display {
namespace {

using platform::FrameBuffer;
using test::SameRegion;
using test::Text;

TEST(Band, WritesRowsNinePixelsApartAndLeavesTheScreenAboveIt) {
  FrameBuffer screen, expected;
  // Something everywhere above the band, and stale text inside it.
  for (FrameBuffer* s : {&screen, &expected}) {
    s->SetFillStyle(1, 5);
    s->Bar(0, 0, 639, 416);
  }
  Text(screen, 1, 470, "stale", colour::White);

  DrawBand(screen, {{"RMSE 0.0123 m, n = 35", colour::LightGrey}, {"second", colour::Cyan}});

  Text(expected, 1, 418, "RMSE 0.0123 m, n = 35", colour::LightGrey);
  Text(expected, 1, 427, "second", colour::Cyan);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

TEST(Band, KeepsSevenRowsAndCutsLongLinesInsideTheScreen) {
  FrameBuffer screen, expected;
  std::vector<BandLine> lines;
  for (int i = 0; i < 9; ++i) lines.push_back({std::string(100, static_cast<char>('a' + i))});
  DrawBand(screen, lines);
  for (int i = 0; i < 7; ++i)
    Text(expected, 1, 418 + 9 * i, std::string(79, static_cast<char>('a' + i)), colour::LightGrey);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

// A line of pieces is written again where the band shows it, each piece in its colour
// at the glyph places DrawBand used; pieces not shown, or past the last column, are not.
TEST(Band, ColouredLinesChangeOnlyTheColourOfTheirGlyphs) {
  FrameBuffer screen, expected;
  std::vector<BandLine> lines;
  for (int i = 0; i < 8; ++i) lines.push_back({"row " + std::to_string(i)});
  lines[2].Text = "Wells: P1  P2";
  lines[3].Text = std::string(77, '-') + "cut";
  lines[7].Text = "hidden";  // the eighth line: not in the band
  screen.SetColor(colour::White);
  DrawBand(screen, lines);
  ColourBandLines(screen, lines,
                  {{{"Wells: ", colour::LightGrey}, {"P1", 11}, {"  "}, {"P2", 6}},
                   {{std::string(77, '-')}, {"cut", colour::LightRed}},
                   {{"hid"}, {"den", colour::Cyan}},
                   {{"not a line", colour::Cyan}}});
  EXPECT_EQ(screen.Color(), colour::White);

  for (int i = 0; i < 7; ++i)
    Text(expected, 1, 418 + 9 * i, "row " + std::to_string(i), colour::LightGrey);
  expected.SetFillStyle(1, colour::Black);
  expected.Bar(0, 436, 639, 453);
  Text(expected, 1, 436, "Wells: ", colour::LightGrey);
  Text(expected, 1 + 8 * 7, 436, "P1", 11);
  Text(expected, 1 + 8 * 11, 436, "P2", 6);
  Text(expected, 1, 445, std::string(77, '-'), colour::LightGrey);
  Text(expected, 1 + 8 * 77, 445, "cu", colour::LightRed);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

}  // namespace
}  // namespace kelmo::display
