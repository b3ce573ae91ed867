#include "display/Markers.h"

#include <algorithm>
#include <cmath>

namespace kelmo::display {

namespace {

// Below the box: where log/log drawdowns under half the minimum go.
constexpr int BelowBoxY = 310;

}  // namespace

Pixel MarkerCentre(model::GraphType graphType, double x, double y, const PlotRange& range) {
  Pixel c = Rounded(PlaceOnPlot(graphType, x, y, range));
  // A NaN drawdown fails every comparison, so it is sent below the box explicitly.
  if (graphType == model::LogLog && (std::isnan(y) || y < range.YMin / 2)) c.Y = BelowBoxY;
  return c;
}

void DrawMarker(platform::FrameBuffer& screen, Pixel c, std::uint8_t colour) {
  for (int column = c.X - 2; column <= c.X + 2; ++column)
    for (int row = c.Y - 2; row <= c.Y + 2; ++row) screen.PutPixel(column, row, colour);
}

void DrawOpenMarker(platform::FrameBuffer& screen, Pixel c, std::uint8_t colour) {
  for (int column = c.X - 2; column <= c.X + 2; ++column)
    for (int row = c.Y - 2; row <= c.Y + 2; ++row)
      if (column == c.X - 2 || column == c.X + 2 || row == c.Y - 2 || row == c.Y + 2)
        screen.PutPixel(column, row, colour);
}

MarkerRecord::MarkerRecord(int capacity) : Entries_(static_cast<std::size_t>(capacity) + 1) {
  // The save areas are allocated once, each the size of a 5 x 5 block.
  for (Entry& entry : Entries_) {
    entry.Background.Width = 5;
    entry.Background.Height = 5;
    entry.Background.Pixels.assign(25, 0);
  }
}

void MarkerRecord::Plot(platform::FrameBuffer& screen, int index, Pixel c, std::uint8_t colour) {
  if (index < 1 || index >= static_cast<int>(Entries_.size())) return;
  Entry& entry = Entries_[static_cast<std::size_t>(index)];
  entry.Centre = c;
  if (!InsideBox(c)) return;
  // Saved before drawing, so the block holds the frame, grid and earlier markers under it.
  screen.GetImage(c.X - 2, c.Y - 2, c.X + 2, c.Y + 2, entry.Background);
  DrawMarker(screen, c, colour);
}

void MarkerRecord::Erase(platform::FrameBuffer& screen, int count) const {
  // Last marker first: each block holds the markers drawn before it.
  for (int i = std::min(count, static_cast<int>(Entries_.size()) - 1); i >= 1; --i) {
    const Entry& entry = Entries_[static_cast<std::size_t>(i)];
    if (InsideBox(entry.Centre))
      screen.PutImage(entry.Centre.X - 2, entry.Centre.Y - 2, entry.Background);
  }
}

CurvePlotter::CurvePlotter(platform::FrameBuffer& screen) : Screen_(screen) {}

void CurvePlotter::PlotCurvePoint(model::GraphType graphType, int index, double x, double y,
                                  const PlotRange& range) {
  PlottedCurve_.Plot(Screen_, index, MarkerCentre(graphType, x, y, range), colour::LightGreen);
}

void CurvePlotter::EraseCurve(int pointsCount) { PlottedCurve_.Erase(Screen_, pointsCount); }

void CurvePlotter::PlotObservedPoint(model::GraphType graphType, double x, double y,
                                     const PlotRange& range) {
  const Pixel c = MarkerCentre(graphType, x, y, range);
  if (InsideBox(c)) DrawMarker(Screen_, c, colour::LightBlue);
}

void CurvePlotter::PlotDerivativePoint(model::GraphType graphType, int index, double x, double y,
                                       const PlotRange& range) {
  PlottedDerivative_.Plot(Screen_, index, MarkerCentre(graphType, x, y, range), colour::Yellow);
}

void CurvePlotter::EraseDerivative(int pointsCount) {
  PlottedDerivative_.Erase(Screen_, pointsCount);
}

void CurvePlotter::PlotObservedDerivativePoint(model::GraphType graphType, double x, double y,
                                               const PlotRange& range) {
  const Pixel c = MarkerCentre(graphType, x, y, range);
  if (InsideBox(c)) DrawOpenMarker(Screen_, c, colour::LightMagenta);
}

}  // namespace kelmo::display
