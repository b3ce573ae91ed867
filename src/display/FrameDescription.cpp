#include "display/FrameDescription.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "display/FigureAxes.h"
#include "display/PowersOfTen.h"
#include "display/Transforms.h"
#include "platform/FixedPoint.h"

namespace kelmo::display {

namespace {

using platform::FormatFixed;

constexpr std::string_view Title = "Kelmo - Type curves";
// The four arrow glyphs, each followed by a space, then the command keys.
constexpr std::string_view KeyLegend = "\x18 \x19 \x1a \x1b [Esc] [1] [2] [3] [4] [5] [6] [7]";
constexpr std::string_view YAxisTitle = "Drawdown m";

constexpr int XLabelY = 310;
constexpr int YLabelX = 10;
constexpr int LogXLabelShift = 16;
constexpr int RootXLabelShift = 10;

// Bounds for the loops that step by repeated addition or by decades. A proper axis needs
// at most about 11 major steps, 51 short marks or 51 decades; the caps only keep a
// degenerate range from spinning.
constexpr int MaxAxisSteps = 200;
constexpr int MaxDecades = 60;

// Above this a linear axis has no major step in the powers table.
constexpr double LargestLinearMax = 10.0 * PowersOfTen.back();
// At or below this a linear axis has no proper major step.
constexpr double SmallestLinearMax = 1.0e-9;

// Collects the items with the colour a drawing library would have set at each one: some
// items take no colour of their own (the root grid lines, the abscissa title) and show
// whatever the item before them left.
class Recorder {
 public:
  explicit Recorder(std::vector<FrameItem>& items) : Items_(items) {}
  void SetColor(std::uint8_t c) { Colour_ = c; }
  void Line(FrameRole role, FrameAxis axis, double value, int at, int x1, int y1, int x2, int y2) {
    FrameItem item{role, axis, Colour_, value, at, x1, y1, x2, y2, {}, false};
    Items_.push_back(std::move(item));
  }
  void Text(FrameRole role, FrameAxis axis, double value, int at, int x, int y,
            std::string_view text, bool vertical = false) {
    FrameItem item{role, axis, Colour_, value, at, x, y, x, y, std::string(text), vertical};
    Items_.push_back(std::move(item));
  }

 private:
  std::vector<FrameItem>& Items_;
  std::uint8_t Colour_ = colour::White;
};

// One axis as the generic drawers see it: where a value goes, and how its grid line,
// short marks and label are recorded at that place.
struct Axis {
  std::function<int(double)> Place;
  std::function<void(int, double)> GridLine;
  std::function<void(int, double)> ShortMarks;
  std::function<void(int, double)> Label;  // sets white, then writes FormatTickValue
  std::function<void()> Title;
};

Axis HorizontalAxis(Recorder& out, bool distanceMode, std::string_view title,
                    std::function<int(double)> place, int labelShift,
                    SmallAbscissa small = SmallAbscissa::Fixed) {
  constexpr FrameAxis A = FrameAxis::Abscissa;
  return Axis{
      std::move(place),
      [&out](int x, double v) { out.Line(FrameRole::GridLine, A, v, x, x, BoxTop, x, BoxBottom); },
      [&out](int x, double v) {
        out.Line(FrameRole::ShortMark, A, v, x, x, BoxTop, x, BoxTop + 5);
        out.Line(FrameRole::ShortMark, A, v, x, x, BoxBottom, x, BoxBottom - 5);
      },
      [&out, labelShift, small](int x, double v) {
        out.SetColor(colour::White);
        const bool power = small == SmallAbscissa::Powers && v > 0 && v < 0.001;
        out.Text(FrameRole::TickLabel, A, v, x, x - labelShift, XLabelY,
                 power ? CompactNumber(v, 2) : FormatTickValue(v));
      },
      // The title keeps the colour last set: light grey after linear short marks.
      [&out, distanceMode, title] {
        out.Text(FrameRole::AxisTitle, A, 0, 0, 295, 322,
                 !title.empty() ? std::string(title)
                 : distanceMode ? "Distance (m)"
                                : "Time (days)");
      }};
}

Axis VerticalAxis(Recorder& out, std::string_view title, std::function<int(double)> place) {
  constexpr FrameAxis A = FrameAxis::Ordinate;
  return Axis{
      std::move(place),
      [&out](int y, double v) { out.Line(FrameRole::GridLine, A, v, y, BoxLeft, y, BoxRight, y); },
      [&out](int y, double v) {
        out.Line(FrameRole::ShortMark, A, v, y, BoxLeft, y, BoxLeft + 7, y);
        out.Line(FrameRole::ShortMark, A, v, y, BoxRight, y, BoxRight - 7, y);
      },
      [&out](int y, double v) {
        out.SetColor(colour::White);
        out.Text(FrameRole::TickLabel, A, v, y, YLabelX, y, FormatTickValue(v));
      },
      [&out, title] {
        out.SetColor(colour::White);
        out.Text(FrameRole::AxisTitle, A, 0, 0, 0, 121, title, true);
      }};
}

// Whether the running sum of steps has reached the maximum. Ten additions of 0.1 make
// 0.9999999999999999, which counts as 1: otherwise the last step would draw a grid line
// under the frame and a label ("1.0") over the closing one (" 1.0").
bool ReachedMax(double v, double max, double step) { return v >= max - 1e-9 * step; }

// 0 to max in major steps of a power of ten, with short marks when fewer than five fit.
// firstAt and lastAt are the places of 0 and max when the range has no proper step.
void DescribeLinearAxis(Recorder& out, const Axis& axis, double max, int firstAt, int lastAt) {
  if (!(max > SmallestLinearMax && max <= LargestLinearMax)) {
    // No step to count in (also NaN and infinity): the two end labels only.
    axis.Label(firstAt, 0.0);
    axis.Label(lastAt, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(0.0), 0.0);
  const double step = MajorLinearStep(max);
  double v = step;
  int steps = 0;
  do {
    const int at = axis.Place(v);
    out.SetColor(colour::LightGrey);
    axis.GridLine(at, v);
    axis.Label(at, v);
    v += step;
  } while (!ReachedMax(v, max, step) && ++steps < MaxAxisSteps);
  // The frame takes the place of a grid line at the maximum.
  axis.Label(axis.Place(max), max);
  if (5.0 * step > max) {
    out.SetColor(colour::LightGrey);
    const double shortStep = PowersOfTen[StepIndex(max, 2)];
    v = shortStep;
    steps = 0;
    do {
      axis.ShortMarks(axis.Place(v), v);
      v += shortStep;
    } while (!ReachedMax(v, max, shortStep) && ++steps < MaxAxisSteps);
  }
  axis.Title();
}

// The part of a linear ordinate above 0, from 0 up to min < 0 (a slug test's head swinging
// below static): a grid line at 0, a labelled one at each major step of the axis beyond it,
// and the label of min at the frame.
void DescribeNegativeLinearPart(Recorder& out, const Axis& axis, double min, double max) {
  if (!(max > SmallestLinearMax && max <= LargestLinearMax && min < 0 && std::isfinite(min)))
    return;
  const double step = MajorLinearStep(max);
  out.SetColor(colour::LightGrey);
  axis.GridLine(axis.Place(0.0), 0.0);
  double v = -step;
  int steps = 0;
  while (!ReachedMax(-v, -min, step) && ++steps < MaxAxisSteps) {
    const int at = axis.Place(v);
    out.SetColor(colour::LightGrey);
    axis.GridLine(at, v);
    axis.Label(at, v);
    v -= step;
  }
  axis.Label(axis.Place(min), min);
}

// Whether decade boundary a lies below the maximum b. Table powers compare exactly; the
// tolerance only matters for an end that was not taken from the table.
bool BelowPower(double a, double b) { return a < b && !(std::fabs(a - b) <= 1e-12 * b); }

// The table index of a power of ten, or -1 when v is not (near) one.
int PowerIndex(double v) {
  for (std::size_t i = 0; i < PowersOfTen.size(); ++i)
    if (std::fabs(v - PowersOfTen[i]) <= 1e-12 * PowersOfTen[i]) return static_cast<int>(i);
  return -1;
}

// min to max, both powers of ten: short marks at 2 to 9 times each decade base, a grid
// line with its label at each inner decade boundary, labels at the two ends.
void DescribeLogAxis(Recorder& out, const Axis& axis, double min, double max, int firstAt,
                     int lastAt) {
  if (!(min > 0 && max > min && std::isfinite(max))) {
    // Empty, reversed or unusable range: the transforms have no width to divide by.
    axis.Label(firstAt, min);
    axis.Label(lastAt, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(min), min);
  double base = min;
  int baseIndex = PowerIndex(min);
  int k = 2, decades = 0;
  for (;;) {
    const double v = k * base;
    const int at = axis.Place(v);
    out.SetColor(colour::LightGrey);
    if (k == 1) {
      axis.GridLine(at, v);
      axis.Label(at, v);
    } else {
      axis.ShortMarks(at, v);
    }
    if (++k < 10) continue;
    double next;
    if (baseIndex >= 0 && baseIndex + 1 < static_cast<int>(PowersOfTen.size())) {
      next = PowersOfTen[static_cast<std::size_t>(++baseIndex)];
    } else {
      next = 10.0 * base;
      baseIndex = -1;
    }
    if (!BelowPower(next, max) || ++decades >= MaxDecades) break;
    k = 1;
    base = next;
  }
  axis.Label(axis.Place(max), max);
  axis.Title();
}

// Six equal steps of the square root of the abscissa, labelled with the abscissa itself.
void DescribeRootXAxis(const Axis& axis, double min, double max) {
  const double root = std::sqrt(max);
  if (!(std::isfinite(max) && std::isfinite(min) && root > min)) {
    axis.Label(BoxLeft, 0.0);
    axis.Label(BoxRight, max);
    axis.Title();
    return;
  }
  axis.Label(axis.Place(0.0), 0.0);
  const double step = root / 6.0;
  double r = step;
  int steps = 0;
  do {
    // Recorded in the colour the previous label left set: white.
    const int at = axis.Place(r * r);
    axis.GridLine(at, r * r);
    axis.Label(at, r * r);
    r += step;
  } while (!(r > root) && ++steps < MaxAxisSteps);
  axis.Label(axis.Place(root * root), root * root);
  axis.Title();
}

}  // namespace

std::string FormatTickValue(double v) {
  if (v == 0) return " 0.0";
  // Below 0 (an ordinate reaching above static): the band of the magnitude, signed.
  if (v < 0 && std::isfinite(v)) {
    std::string text = FormatTickValue(-v);
    const std::size_t digit = text.find_first_not_of(' ');
    if (digit == 0 || digit == std::string::npos) return "-" + text;
    text[digit - 1] = '-';
    return text;
  }
  if (v < 0.001) return FormatFixed(v, 4, 6);
  if (v < 0.01) return FormatFixed(v, 3, 5);
  if (v < 0.1) return FormatFixed(v, 2, 4);
  if (v < 1) return FormatFixed(v, 1, 3);
  if (v < 10) return FormatFixed(v, 1, 4);
  return FormatFixed(v, 0, 4);
}

FrameDescription DescribeFrame(model::GraphType graphType, bool distanceMode,
                               const PlotRange& range, std::string_view abscissaTitle,
                               std::string_view ordinateTitle, SmallAbscissa small) {
  FrameDescription frame;
  frame.GraphType = graphType;
  frame.DistanceMode = distanceMode;
  frame.Range = range;
  Recorder out(frame.Items);

  const PlotRange r = range;
  const Axis linearX = HorizontalAxis(
      out, distanceMode, abscissaTitle, [r](double v) { return LinearX(v, 0.0, r.XMax); }, 0);
  const Axis logX = HorizontalAxis(
      out, distanceMode, abscissaTitle, [r](double v) { return LogX(v, r.XMin, r.XMax); },
      LogXLabelShift, small);
  const Axis rootX = HorizontalAxis(
      out, distanceMode, abscissaTitle, [r](double v) { return RootX(v, r.XMin, r.XMax); },
      RootXLabelShift);
  const std::string_view yTitle = ordinateTitle.empty() ? YAxisTitle : ordinateTitle;
  // A linear ordinate starts at 0 unless it is set to reach above it (below static).
  const double linearMin = r.YMin < 0 ? r.YMin : 0.0;
  const Axis linearY =
      VerticalAxis(out, yTitle, [r, linearMin](double v) { return LinearY(v, linearMin, r.YMax); });
  const Axis logY = VerticalAxis(out, yTitle, [r](double v) { return LogY(v, r.YMin, r.YMax); });

  // A degenerate range labels its ends where a proper one puts them: the box edges.
  switch (graphType) {
    case model::Linear:
      DescribeLinearAxis(out, linearX, r.XMax, BoxLeft, BoxRight);
      DescribeLinearAxis(out, linearY, r.YMax, BoxTop, BoxBottom);
      DescribeNegativeLinearPart(out, linearY, linearMin, r.YMax);
      break;
    case model::Semilog:
      DescribeLogAxis(out, logX, r.XMin, r.XMax, BoxLeft, BoxRight);
      DescribeLinearAxis(out, linearY, r.YMax, BoxTop, BoxBottom);
      DescribeNegativeLinearPart(out, linearY, linearMin, r.YMax);
      break;
    case model::LogLog:
      DescribeLogAxis(out, logX, r.XMin, r.XMax, BoxLeft, BoxRight);
      DescribeLogAxis(out, logY, r.YMin, r.YMax, BoxBottom, BoxTop);
      break;
    case model::Root:
      DescribeRootXAxis(rootX, r.XMin, r.XMax);
      DescribeLinearAxis(out, linearY, r.YMax, BoxTop, BoxBottom);
      DescribeNegativeLinearPart(out, linearY, linearMin, r.YMax);
      break;
    default: break;
  }

  // The frame goes over the grid lines at the edges.
  out.SetColor(colour::White);
  out.Text(FrameRole::Title, FrameAxis::None, 0, 0, 260, 1, Title);
  out.Line(FrameRole::BoxEdge, FrameAxis::None, 0, 0, BoxLeft, BoxTop, BoxRight, BoxTop);
  out.Line(FrameRole::BoxEdge, FrameAxis::None, 0, 0, BoxLeft, BoxBottom, BoxRight, BoxBottom);
  out.Line(FrameRole::BoxEdge, FrameAxis::None, 0, 0, BoxLeft, BoxTop, BoxLeft, BoxBottom);
  out.Line(FrameRole::BoxEdge, FrameAxis::None, 0, 0, BoxRight, BoxTop, BoxRight, BoxBottom);
  out.Text(FrameRole::KeyLegend, FrameAxis::None, 0, 0, 1, 396, KeyLegend);
  return frame;
}

void PaintFrame(platform::FrameBuffer& screen, const FrameDescription& frame) {
  screen.Clear();
  for (const FrameItem& item : frame.Items) {
    screen.SetColor(item.Colour);
    if (!item.IsText()) {
      screen.Line(item.X1, item.Y1, item.X2, item.Y2);
    } else if (item.Vertical) {
      const std::string_view text = item.Text;
      for (std::size_t i = 0; i < text.size(); ++i)
        screen.OutTextXY(item.X1, item.Y1 + 9 * static_cast<int>(i), text.substr(i, 1));
    } else {
      screen.OutTextXY(item.X1, item.Y1, item.Text);
    }
  }
  screen.SetColor(colour::White);
}

}  // namespace kelmo::display
