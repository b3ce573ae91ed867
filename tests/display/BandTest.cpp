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

// A line longer than the 79 columns goes on over the next rows, broken at the last blank
// that leaves the row inside the columns (the blanks at the break not shown), or filled
// to the last column when there is no blank.
TEST(Band, LongLinesContinueOnTheNextRows) {
  const std::string words = [] {
    std::string t;
    for (int i = 0; i < 12; ++i) t += "abcdefg ";  // blanks at 7, 15, ..., 95
    return t;
  }();
  const struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Rows;
  } Cases[] = {
      {"short", "RMSE 0.0123 m", {"RMSE 0.0123 m"}},
      {"empty", "", {""}},
      {"79 glyphs stay on one row", std::string(79, 'x'), {std::string(79, 'x')}},
      {"no blank: filled to column 79",
       std::string(100, 'x'),
       {std::string(79, 'x'), std::string(21, 'x')}},
      {"a blank at column 80 ends the row", words, {words.substr(0, 79), "abcdefg abcdefg "}},
      {"a gap of two blanks goes with the break",
       std::string(70, 'x') + "  " + std::string(20, 'y'),
       {std::string(70, 'x'), std::string(20, 'y')}},
      {"three rows",
       std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c'),
       {std::string(60, 'a'), std::string(60, 'b'), std::string(60, 'c')}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const BandLayout layout = LayOutBand({{c.Text, colour::Cyan}});
    std::vector<std::string> rows;
    for (const BandRow& row : layout.Rows) {
      EXPECT_EQ(row.Colour, colour::Cyan);
      rows.push_back(row.Text);
    }
    EXPECT_EQ(rows, c.Rows);
    EXPECT_TRUE(layout.Cut.empty());
  }

  FrameBuffer screen, expected;
  DrawBand(screen, {{"first", colour::White},
                    {std::string(70, 'x') + "  " + std::string(20, 'y'), colour::Cyan}});
  Text(expected, 1, 418, "first", colour::White);
  Text(expected, 1, 427, std::string(70, 'x'), colour::Cyan);
  Text(expected, 1, 436, std::string(20, 'y'), colour::Cyan);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

// When the lines need more than seven rows, the seventh ends in "..." (cut to make room
// when it must) and every line not shown whole is given back, whole, in order.
TEST(Band, FullBandEndsInDotsAndGivesBackTheCutLines) {
  {
    SCOPED_TRACE("nine lines of 100 glyphs");
    FrameBuffer screen, expected;
    std::vector<BandLine> lines;
    for (int i = 0; i < 9; ++i) lines.push_back({std::string(100, static_cast<char>('a' + i))});
    const std::vector<std::string> cut = DrawBand(screen, lines);
    for (int i = 0; i < 3; ++i) {
      const char c = static_cast<char>('a' + i);
      Text(expected, 1, 418 + 18 * i, std::string(79, c), colour::LightGrey);
      Text(expected, 1, 427 + 18 * i, std::string(21, c), colour::LightGrey);
    }
    Text(expected, 1, 472, std::string(76, 'd') + "...", colour::LightGrey);
    EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
    std::vector<std::string> expectedCut;
    for (int i = 3; i < 9; ++i) expectedCut.push_back(lines[i].Text);
    EXPECT_EQ(cut, expectedCut);
  }
  {
    SCOPED_TRACE("eight short lines: the seventh is whole, the eighth is cut");
    std::vector<BandLine> lines;
    for (int i = 0; i < 8; ++i) lines.push_back({"row " + std::to_string(i)});
    const BandLayout layout = LayOutBand(lines);
    ASSERT_EQ(layout.Rows.size(), 7u);
    EXPECT_EQ(layout.Rows[6].Text, "row 6...");
    EXPECT_EQ(layout.Cut, std::vector<std::string>{"row 7"});
  }
  {
    SCOPED_TRACE("seven rows exactly: nothing cut");
    std::vector<BandLine> lines(5, BandLine{"short"});
    lines.push_back({std::string(100, 'z')});
    const BandLayout layout = LayOutBand(lines);
    ASSERT_EQ(layout.Rows.size(), 7u);
    EXPECT_EQ(layout.Rows[6].Text, std::string(21, 'z'));
    EXPECT_TRUE(layout.Cut.empty());
  }
  {
    SCOPED_TRACE("the line on the seventh row goes on: cut there");
    std::vector<BandLine> lines(6, BandLine{"short"});
    lines.push_back({std::string(60, 'a') + " " + std::string(60, 'b')});
    const BandLayout layout = LayOutBand(lines);
    ASSERT_EQ(layout.Rows.size(), 7u);
    EXPECT_EQ(layout.Rows[6].Text, std::string(60, 'a') + "...");
    EXPECT_EQ(layout.Cut, std::vector<std::string>{lines[6].Text});
  }
}

// A line of pieces is written again where the band shows it, each piece in its colour
// at the glyph places DrawBand used, over the rows a long line was broken into; pieces
// not shown, and the "..." of a full band, keep their colour.
TEST(Band, ColouredLinesChangeOnlyTheColourOfTheirGlyphs) {
  FrameBuffer screen, expected;
  std::vector<BandLine> lines;
  for (int i = 0; i < 8; ++i) lines.push_back({"row " + std::to_string(i)});
  lines[2].Text = "Wells: P1  P2";
  lines[3].Text = std::string(77, '-') + "cut";  // rows 3 and 4
  lines[7].Text = "hidden";                      // no room left
  screen.SetColor(colour::White);
  const std::vector<std::string> cut = DrawBand(screen, lines);
  EXPECT_EQ(cut, (std::vector<std::string>{"row 6", "hidden"}));
  ColourBandLines(screen, lines,
                  {{{"Wells: ", colour::LightGrey}, {"P1", 11}, {"  "}, {"P2", 6}},
                   {{std::string(77, '-')}, {"cut", colour::LightRed}},
                   {{"row 5", colour::Cyan}},
                   {{"hid"}, {"den", colour::Cyan}},
                   {{"not a line", colour::Cyan}}});
  EXPECT_EQ(screen.Color(), colour::White);

  Text(expected, 1, 418, "row 0", colour::LightGrey);
  Text(expected, 1, 427, "row 1", colour::LightGrey);
  Text(expected, 1, 436, "Wells: ", colour::LightGrey);
  Text(expected, 1 + 8 * 7, 436, "P1", 11);
  Text(expected, 1 + 8 * 11, 436, "P2", 6);
  Text(expected, 1, 445, std::string(77, '-'), colour::LightGrey);
  Text(expected, 1 + 8 * 77, 445, "cu", colour::LightRed);
  Text(expected, 1, 454, "t", colour::LightRed);
  Text(expected, 1, 463, "row 4", colour::LightGrey);
  Text(expected, 1, 472, "row 5", colour::Cyan);
  Text(expected, 1 + 8 * 5, 472, "...", colour::LightGrey);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

}  // namespace
}  // namespace kelmo::display
