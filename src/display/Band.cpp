#include "display/Band.h"

#include <algorithm>
#include <string_view>

namespace kelmo::display {

void DrawBand(platform::FrameBuffer& screen, const std::vector<BandLine>& lines) {
  // The prompts after the menu bar write in the colour it leaves; the band keeps it.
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

}  // namespace kelmo::display
