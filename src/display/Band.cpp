#include "display/Band.h"

#include <algorithm>

namespace kelmo::display {

namespace {

constexpr std::size_t Columns = BandColumns;

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> BreakBandLine(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t at = 0;
  while (text.size() - at > Columns) {
    // The last blank that leaves at most Columns glyphs before it; the blanks on both
    // sides of it are dropped. With none, or blanks alone before it, the row is filled.
    std::size_t end = at + Columns, next = at + Columns;
    const std::size_t blank = text.rfind(' ', at + Columns);
    if (blank != std::string_view::npos && blank > at) {
      std::size_t before = blank;
      while (before > at && text[before - 1] == ' ') --before;
      if (before > at) {
        end = before;
        next = text.find_first_not_of(' ', blank);
        if (next == std::string_view::npos) next = text.size();
      }
    }
    parts.emplace_back(at, end - at);
    at = next;
    if (at == text.size()) return parts;  // blanks alone after the break
  }
  parts.emplace_back(at, text.size() - at);
  return parts;
}

BandLayout LayOutBand(const std::vector<BandLine>& lines) {
  BandLayout layout;
  bool full = false;  // the rows are used up: the rest is cut
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const BandLine& line = lines[i];
    if (full) {
      layout.Cut.push_back(line.Text);
      continue;
    }
    for (const auto& [offset, length] : BreakBandLine(line.Text)) {
      if (static_cast<int>(layout.Rows.size()) == BandRows) {
        full = true;
        break;
      }
      layout.Rows.push_back({line.Text.substr(offset, length), line.Colour, i, offset, length});
    }
    if (full) {
      // The last row says that more follows: its line is cut there, and this one too
      // when it is another.
      BandRow& last = layout.Rows.back();
      last.Length = std::min(last.Length, Columns - BandMore.size());
      const bool lastWhole = last.Offset + last.Text.size() == lines[last.Line].Text.size() &&
                             last.Length == last.Text.size();
      last.Text.resize(last.Length);
      last.Text += BandMore;
      if (last.Line != i && !lastWhole) layout.Cut.push_back(lines[last.Line].Text);
      layout.Cut.push_back(line.Text);
    }
  }
  return layout;
}

std::vector<std::string> DrawBand(platform::FrameBuffer& screen,
                                  const std::vector<BandLine>& lines) {
  // The prompts and choice bars opened after the band write in the menu bar's colour.
  const std::uint8_t drawingColour = screen.Color();
  screen.SetFillStyle(0, colour::Black);
  screen.Bar(0, BandTop, platform::ScreenWidth - 1, BandBottom);
  BandLayout layout = LayOutBand(lines);
  for (std::size_t row = 0; row < layout.Rows.size(); ++row) {
    screen.SetColor(layout.Rows[row].Colour);
    screen.OutTextXY(BandTextX, BandRowY(static_cast<int>(row)), layout.Rows[row].Text);
  }
  screen.SetColor(drawingColour);
  return std::move(layout.Cut);
}

void ColourBandLines(platform::FrameBuffer& screen, const std::vector<BandLine>& lines,
                     const std::vector<std::vector<BandPiece>>& pieces) {
  const std::uint8_t drawingColour = screen.Color();
  const BandLayout layout = LayOutBand(lines);
  for (const std::vector<BandPiece>& line : pieces) {
    std::string text;
    for (const BandPiece& piece : line) text += piece.Text;
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&text](const BandLine& l) { return l.Text == text; });
    if (found == lines.end()) continue;
    const auto index = static_cast<std::size_t>(found - lines.begin());
    for (std::size_t row = 0; row < layout.Rows.size(); ++row) {
      const BandRow& shown = layout.Rows[row];
      if (shown.Line != index) continue;
      // Each piece's characters that fall on this row, at their columns of the row.
      std::size_t start = 0;
      for (const BandPiece& piece : line) {
        const std::size_t from = std::max(start, shown.Offset);
        const std::size_t to = std::min(start + piece.Text.size(), shown.Offset + shown.Length);
        if (from < to) {
          screen.SetColor(piece.Colour);
          screen.OutTextXY(BandTextX + 8 * static_cast<int>(from - shown.Offset),
                           BandRowY(static_cast<int>(row)),
                           std::string_view(piece.Text).substr(from - start, to - from));
        }
        start += piece.Text.size();
      }
    }
  }
  screen.SetColor(drawingColour);
}

}  // namespace kelmo::display
