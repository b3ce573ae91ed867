#pragma once
// The band below the key legend (rows 417 to 479), which the fixed layout leaves empty:
// start-up messages, key confirmations and refusals, goodness of fit, fit results,
// derivative and well legends, help. Seven text rows of the 8 x 8 font, 9 pixels apart.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/Layout.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

constexpr int BandTop = 417, BandBottom = 479;
constexpr int BandRows = 7;
constexpr int BandRowHeight = 9;
constexpr int BandTextX = 1;
// 79 glyphs from x = 1 end at x = 632, inside the 640-pixel row.
constexpr int BandColumns = 79;
// Well names in the band's lines keep this many characters: names that differ only late
// (files of one site, numbered at the end) still show apart.
constexpr std::size_t BandNameLength = 24;
// What ends the last row when lines are left out.
constexpr std::string_view BandMore = "...";

struct BandLine {
  std::string Text;
  std::uint8_t Colour = colour::LightGrey;
};

// The top of the glyphs of band row (0 to 6).
constexpr int BandRowY(int row) { return BandTop + 1 + row * BandRowHeight; }

// One piece of a band line in its colour.
struct BandPiece {
  std::string Text;
  std::uint8_t Colour = colour::LightGrey;
};

// One band row: Length characters of line Line from Offset, then "..." when the band
// cuts there.
struct BandRow {
  std::string Text;
  std::uint8_t Colour = colour::LightGrey;
  std::size_t Line = 0, Offset = 0, Length = 0;
};

struct BandLayout {
  std::vector<BandRow> Rows;     // at most BandRows
  std::vector<std::string> Cut;  // the whole text of each line the rows do not show whole
};

// The pieces of text one line takes on the band's rows, as (offset, length): a line longer
// than BandColumns continues on the next row, broken at the last blank that leaves the
// row's part inside the columns (the blanks at the break are not shown), or at the last
// column when there is no blank. An empty line takes one empty row.
std::vector<std::pair<std::size_t, std::size_t>> BreakBandLine(std::string_view text);

// The lines on the band's rows in turn. When they need more than BandRows rows, the last
// row ends in "..." (its own text cut to make room when it must), and every line that is
// not shown whole is named in Cut, in order.
BandLayout LayOutBand(const std::vector<BandLine>& lines);

// Clears the band and writes LayOutBand(lines). Nothing above row 417 is touched, and the
// drawing colour is left as it was. Returns the lines cut (LayOutBand's Cut): the caller
// writes them where the whole text can be read.
std::vector<std::string> DrawBand(platform::FrameBuffer& screen,
                                  const std::vector<BandLine>& lines);

// After DrawBand(lines): each line of pieces that is one of lines (a line whose text is
// the pieces' texts in turn) is written again over itself, piece by piece in the pieces'
// colours, on the rows it was given. The glyphs stay where DrawBand put them, so only
// their colour changes; text the band cut stays cut. The drawing colour is left as it was.
void ColourBandLines(platform::FrameBuffer& screen, const std::vector<BandLine>& lines,
                     const std::vector<std::vector<BandPiece>>& pieces);

}  // namespace kelmo::display
