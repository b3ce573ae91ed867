#pragma once
// The graph as a figure for a report: vector primitives in page units (1 unit = 1 point in
// a PDF, 1 user unit in an SVG), drawn for print on white. The frame comes from the same
// description the screen is painted from and the data are placed with the screen's
// transforms, so the figure shows the screen's scale, ranges, grid and tick labels.

#include <optional>
#include <string>
#include <vector>

#include "display/FrameDescription.h"
#include "platform/VectorFigure.h"

namespace kelmo::display {

// The figure's primitives belong to the painting layer; the display lays them out.
using platform::Figure;
using platform::FigureCircle;
using platform::FigureLine;
using platform::FigurePolyline;
using platform::FigurePrimitive;
using platform::FigureRect;
using platform::FigureText;
using platform::FigureTexts;
using platform::PagePoint;
using platform::Rgb;
using platform::TextAnchor;

// What goes on the frame. Points are (abscissa, drawdown) in days or metres and metres.
struct DataPoint {
  double Abscissa = 0, Drawdown = 0;
};

struct LineSeries {
  std::string Name;  // its legend entry; none when empty
  int ColourIndex = 0;
  std::vector<DataPoint> Points;  // a NaN drawdown breaks the line
};

struct PointSeries {
  std::string Name;
  int ColourIndex = 0;
  std::vector<DataPoint> Points;
};

struct FigureContent {
  LineSeries Model;                   // the fitted or adjusted curve, sampled densely
  std::vector<PointSeries> Observed;  // open circles, one colour a well
  // The model at each observation well's own distance, for several wells: solid lines in
  // their series' colours. A line named as an observed series shares its legend entry.
  std::vector<LineSeries> WellLines;
  std::vector<PointSeries> DerivativeMarkers;  // the data's derivative: open squares
  std::vector<LineSeries> DerivativeLines;     // the model's derivative: dashed lines
  std::vector<std::string> Legend;             // solution, parameters with units, fit results
};

// The page layout. Screen pixels of the plot box map to the page box affinely, at
// PageScale units a pixel; everything else is placed around it.
namespace page {
constexpr double PageScale = 1.2;
constexpr double BoxLeft = 90, BoxTop = 50;
constexpr double BoxRight = BoxLeft + PageScale * (display::BoxRight - display::BoxLeft);
constexpr double BoxBottom = BoxTop + PageScale * (display::BoxBottom - display::BoxTop);
constexpr double TitleBaseline = 32, TitleSize = 15;
constexpr double TickLabelSize = 11;
constexpr double XLabelBaseline = BoxBottom + 17;  // centred under the tick
constexpr double YLabelRight = BoxLeft - 6;  // right end, baseline TickLabelSize / 3 below the tick
constexpr double AxisTitleSize = 13;
constexpr double XTitleBaseline = BoxBottom + 40;  // centred under the box
constexpr double YTitleX = BoxLeft - 52;      // baseline of the upright title, centred on the box
constexpr double ShortMarkScale = PageScale;  // screen mark lengths 5 and 7 pixels
constexpr double LegendLeft = BoxRight + 24, LegendTop = BoxTop;
constexpr double LegendPadding = 10, LegendLineHeight = 16, LegendTextSize = 11;
constexpr double LegendSymbolWidth = 26;  // sample line or marker before a series name
constexpr double MinimumLegendWidth = 190;
constexpr double Margin = 16;
constexpr double MinimumHeight = XTitleBaseline + 24;
constexpr double MarkerRadius = 3.5;  // observed circles; derivative squares 7 wide
}  // namespace page

// Page coordinates of a screen pixel column or row of the plot.
double PageX(double screenX);
double PageY(double screenY);

// Print colours.
namespace ink {
constexpr Rgb Page{255, 255, 255};
constexpr Rgb Text{25, 25, 25};
constexpr Rgb Axes{25, 25, 25};
constexpr Rgb Grid{200, 200, 200};
constexpr Rgb Model{200, 30, 30};
}  // namespace ink

// Colour of a series by its index, cycling through a set that prints apart.
Rgb SeriesColour(int index);

// Pure. The frame's texts, grid and ticks; the model line clipped to the box; the points
// the screen would show inside the box; a legend box to the right of the plot.
Figure BuildFigure(const FrameDescription& frame, const FigureContent& content);

}  // namespace kelmo::display
