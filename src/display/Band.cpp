#include "display/Band.h"

#include <algorithm>
#include <string_view>

namespace kelmo::display {

void DrawBand(platform::FrameBuffer& screen, const std::vector<BandLine>& lines) {
  // The prompts and choice bars opened after the band write in the menu bar's colour.
  const std::uint8_t drawingColour = screen.Color();
  screen.SetFillStyle(0, colour::Black);
  screen.Bar(0, BandTop, platform::ScreenWidth - 1, BandBottom);
  const int rows = std::min<int>(BandRows, static_cast<int>(lines.size()));
  for (int row = 0; row < rows; ++row) {
    const std::string_view text(lines[row].Text);
    screen.SetColor(lines[row].Colour);
    screen.OutTextXY(BandTextX, BandRowY(row), text.substr(0, BandColumns));
  }
  screen.SetColor(drawingColour);
}

void ColourBandLines(platform::FrameBuffer& screen, const std::vector<BandLine>& lines,
                     const std::vector<std::vector<BandPiece>>& pieces) {
  const std::uint8_t drawingColour = screen.Color();
  const int shown = std::min<int>(BandRows, static_cast<int>(lines.size()));
  for (const std::vector<BandPiece>& line : pieces) {
    std::string text;
    for (const BandPiece& piece : line) text += piece.Text;
    int row = 0;
    while (row < shown && lines[static_cast<std::size_t>(row)].Text != text) ++row;
    if (row == shown) continue;
    std::size_t column = 0;
    for (const BandPiece& piece : line) {
      if (column >= BandColumns) break;
      screen.SetColor(piece.Colour);
      screen.OutTextXY(BandTextX + 8 * static_cast<int>(column), BandRowY(row),
                       std::string_view(piece.Text).substr(0, BandColumns - column));
      column += piece.Text.size();
    }
  }
  screen.SetColor(drawingColour);
}

}  // namespace kelmo::display
