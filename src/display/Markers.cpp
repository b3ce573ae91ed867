#include "display/Markers.h"

#include <algorithm>
#include <cmath>

#include "display/Transforms.h"

namespace kelmo::display {

using namespace model;

namespace {

struct Centre {
  int X, Y;
};

// Below the box: where log/log drawdowns under half the minimum go, so that no
// logarithm of zero or of a negative drawdown is taken.
constexpr int BelowBoxY = 310;

Centre MarkerCentre(model::GraphType graphType, double x, double y, const PlotRange& r) {
  switch (graphType) {
    case Linear: return {LinearX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
    case Semilog: return {LogX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
    case LogLog: {
      // A NaN drawdown fails every comparison, so it is sent below the box explicitly.
      const bool belowHalf = std::isnan(y) || y < r.YMin / 2;
      return {LogX(x, r.XMin, r.XMax), belowHalf ? BelowBoxY : LogY(y, r.YMin, r.YMax)};
    }
    case Root: break;
  }
  return {RootX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
}

bool InsideBox(int x, int y) {
  return x >= BoxLeft && x <= BoxRight && y >= BoxTop && y <= BoxBottom;
}

void DrawMarker(platform::FrameBuffer& screen, int x, int y, std::uint8_t colour) {
  for (int column = x - 2; column <= x + 2; ++column)
    for (int row = y - 2; row <= y + 2; ++row) screen.PutPixel(column, row, colour);
}

void DrawOpenMarker(platform::FrameBuffer& screen, int x, int y, std::uint8_t colour) {
  for (int column = x - 2; column <= x + 2; ++column)
    for (int row = y - 2; row <= y + 2; ++row)
      if (column == x - 2 || column == x + 2 || row == y - 2 || row == y + 2)
        screen.PutPixel(column, row, colour);
}

}  // namespace

CurvePlotter::CurvePlotter(platform::FrameBuffer& screen) : Screen_(screen) {
  // The save areas are allocated once, each the size of a 5 x 5 block.
  for (auto& entry : PlottedCurve_) {
    entry.Background.Width = 5;
    entry.Background.Height = 5;
    entry.Background.Pixels.assign(25, 0);
  }
  for (auto& entry : PlottedDerivative_) entry.Background = PlottedCurve_[0].Background;
}

void CurvePlotter::PlotSaved(Record& record, model::GraphType graphType, int index, double x,
                             double y, const PlotRange& range, std::uint8_t colour) {
  if (index < 1 || index > MaxCurvePoints) return;
  const Centre c = MarkerCentre(graphType, x, y, range);
  Entry& entry = record[static_cast<std::size_t>(index)];
  entry.MarkerX = c.X;
  entry.MarkerY = c.Y;
  if (!InsideBox(c.X, c.Y)) return;
  // Saved before drawing, so the block holds the frame, grid and earlier markers under it.
  Screen_.GetImage(c.X - 2, c.Y - 2, c.X + 2, c.Y + 2, entry.Background);
  DrawMarker(Screen_, c.X, c.Y, colour);
}

void CurvePlotter::EraseSaved(const Record& record, int pointsCount) {
  // Last point first: each block holds the markers drawn before it.
  for (int i = std::min(pointsCount, MaxCurvePoints); i >= 1; --i) {
    const Entry& entry = record[static_cast<std::size_t>(i)];
    if (InsideBox(entry.MarkerX, entry.MarkerY))
      Screen_.PutImage(entry.MarkerX - 2, entry.MarkerY - 2, entry.Background);
  }
}

void CurvePlotter::PlotCurvePoint(model::GraphType graphType, int index, double x, double y,
                                  const PlotRange& range) {
  PlotSaved(PlottedCurve_, graphType, index, x, y, range, colour::LightGreen);
}

void CurvePlotter::EraseCurve(int pointsCount) { EraseSaved(PlottedCurve_, pointsCount); }

void CurvePlotter::PlotObservedPoint(model::GraphType graphType, double x, double y,
                                     const PlotRange& range) {
  const Centre c = MarkerCentre(graphType, x, y, range);
  if (InsideBox(c.X, c.Y)) DrawMarker(Screen_, c.X, c.Y, colour::LightBlue);
}

void CurvePlotter::PlotDerivativePoint(model::GraphType graphType, int index, double x, double y,
                                       const PlotRange& range) {
  PlotSaved(PlottedDerivative_, graphType, index, x, y, range, colour::Yellow);
}

void CurvePlotter::EraseDerivative(int pointsCount) {
  EraseSaved(PlottedDerivative_, pointsCount);
}

void CurvePlotter::PlotObservedDerivativePoint(model::GraphType graphType, double x, double y,
                                               const PlotRange& range) {
  const Centre c = MarkerCentre(graphType, x, y, range);
  if (InsideBox(c.X, c.Y)) DrawOpenMarker(Screen_, c.X, c.Y, colour::LightMagenta);
}

}  // namespace kelmo::display
