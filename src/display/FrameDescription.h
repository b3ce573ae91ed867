#pragma once
// The static graph as data: every grid line, tick mark, tick label, axis title, the title,
// the plot box frame and the key legend, with screen pixel positions and colours, in the
// order the screen draws them. Computed once from the scale, the abscissa and the ranges,
// and painted into the frame buffer. (The report figure has axes of its own, in data
// units: display/FigureAxes.h.)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/Layout.h"
#include "model/Scale.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

enum class FrameRole : std::uint8_t {
  GridLine,   // a full line across the box at a tick
  ShortMark,  // a short mark inward from one box edge
  TickLabel,  // the value of a tick
  AxisTitle,  // "Time (days)", "Distance (m)" or "Drawdown m"
  Title,      // the title line above the box
  BoxEdge,    // one of the four frame lines
  KeyLegend,  // the line of keys under the menu bar
};

enum class FrameAxis : std::uint8_t { None, Abscissa, Ordinate };

struct FrameItem {
  FrameRole Role = FrameRole::Title;
  FrameAxis Axis = FrameAxis::None;
  std::uint8_t Colour = colour::White;
  // Ticks (grid lines, short marks, labels): the value in data units and the pixel column
  // (abscissa) or row (ordinate) of the tick, which for a label is not where its text
  // starts. Other items: 0 and 0.
  double Value = 0;
  int At = 0;
  // A line from (X1, Y1) to (X2, Y2); a text's top left corner is (X1, Y1).
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // Empty for a line. A vertical text is written one character a line, 9 pixels apart.
  std::string Text;
  bool Vertical = false;

  bool IsText() const { return !Text.empty(); }
};

struct FrameDescription {
  model::GraphType GraphType = model::Linear;
  bool DistanceMode = false;
  PlotRange Range;
  std::vector<FrameItem> Items;  // in drawing order: later items lie over earlier ones
};

// How a log abscissa labels its values below 0.001, where four decimals leave no digit (1e-5
// shows as 0.0000): in fixed point as every other label, or as powers ("1e-5"), which the
// times of a slug test in days need.
enum class SmallAbscissa { Fixed, Powers };

// Pure: no drawing. A scale outside the four gives the title, frame and legend only; an
// empty, reversed or non-finite range gives the end labels of that axis only.
// abscissaTitle replaces "Time (days)" or "Distance (m)" when it is not empty (a view of a
// recovery on another time axis); ordinateTitle replaces "Drawdown m" likewise (the
// normalized head H/H0 of a slug test).
FrameDescription DescribeFrame(model::GraphType graphType, bool distanceMode,
                               const PlotRange& range, std::string_view abscissaTitle = {},
                               std::string_view ordinateTitle = {},
                               SmallAbscissa small = SmallAbscissa::Fixed);

// Clears the screen and draws the items in order; leaves white set.
void PaintFrame(platform::FrameBuffer& screen, const FrameDescription& frame);

// The text of a tick value, fixed point by bands of the value.
std::string FormatTickValue(double v);

}  // namespace kelmo::display
