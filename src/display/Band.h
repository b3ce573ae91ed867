#pragma once
// The band below the key legend (rows 417 to 479), which the fixed layout leaves empty:
// start-up messages, key confirmations and refusals, goodness of fit, fit results,
// derivative and well legends. Seven text rows of the 8 x 8 font, 9 pixels apart.

#include <cstdint>
#include <string>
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

// Clears the band and writes the first BandRows lines, each cut to BandColumns glyphs.
// Nothing above row 417 is touched, and the drawing colour is left as it was.
void DrawBand(platform::FrameBuffer& screen, const std::vector<BandLine>& lines);

// After DrawBand(lines): each line of pieces that the band shows (a line whose text is
// the pieces' texts in turn) is written again over itself, piece by piece in the pieces'
// colours. The glyphs stay where DrawBand put them, so only their colour changes. The
// drawing colour is left as it was.
void ColourBandLines(platform::FrameBuffer& screen, const std::vector<BandLine>& lines,
                     const std::vector<std::vector<BandPiece>>& pieces);

}  // namespace kelmo::display
