#include "display/Figure.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "display/Transforms.h"
#include "text/Utf8.h"

namespace kelmo::display {

namespace {

constexpr std::array<Rgb, 8> SeriesColours = {{
    {0, 90, 200},    // blue
    {0, 140, 60},    // green
    {230, 120, 0},   // orange
    {130, 50, 160},  // purple
    {0, 150, 160},   // teal
    {140, 90, 40},   // brown
    {220, 40, 140},  // magenta
    {90, 90, 90},    // grey
}};

PagePoint ToPage(int x, int y) { return {PageX(x), PageY(y)}; }

PlotPlace PlaceOnFrame(const FrameDescription& frame, const DataPoint& p) {
  return PlaceOnPlot(frame.GraphType, p.Abscissa, p.Drawdown, frame.Range);
}

// A place on the page before rounding: the figure draws its lines and markers there, so
// that at print size they move smoothly rather than in whole screen pixels. None when
// either coordinate has no place.
std::optional<PagePoint> ToPage(const PlotPlace& place) {
  const double x = Unrounded(place.X), y = Unrounded(place.Y);
  if (std::isnan(x) || std::isnan(y)) return std::nullopt;
  return PagePoint{PageX(x), PageY(y)};
}

std::string TrimLeft(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// Liang-Barsky: the part of the segment a-b inside the page box, as fractions 0 <= t0 <= t1
// <= 1 along it; false when none of it is inside.
bool ClipToBox(PagePoint a, PagePoint b, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.X - page::BoxLeft, page::BoxRight - a.X, a.Y - page::BoxTop,
                       page::BoxBottom - a.Y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

PagePoint Along(PagePoint a, PagePoint b, double t) {
  return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
}

// The series as polylines inside the box: broken where a point has no place, and where
// the line leaves the box and comes back.
std::vector<std::vector<PagePoint>> ClippedLines(const FrameDescription& frame,
                                                 const std::vector<DataPoint>& points) {
  std::vector<std::vector<PagePoint>> lines;
  std::vector<PagePoint> current;
  const auto close = [&] {
    if (current.size() >= 2) lines.push_back(std::move(current));
    current.clear();
  };
  std::optional<PagePoint> previous;
  for (const DataPoint& p : points) {
    const std::optional<PagePoint> place = ToPage(PlaceOnFrame(frame, p));
    if (!place) {
      close();
      previous.reset();
      continue;
    }
    const PagePoint here = *place;
    if (previous) {
      double t0 = 0, t1 = 0;
      if (ClipToBox(*previous, here, t0, t1)) {
        if (t0 > 0 || current.empty()) {
          close();
          current.push_back(Along(*previous, here, t0));
        }
        const PagePoint end = Along(*previous, here, t1);
        if (end.X != current.back().X || end.Y != current.back().Y) current.push_back(end);
        if (t1 < 1) close();
      } else {
        close();
      }
    }
    previous = here;
  }
  close();
  return lines;
}

void AddMarker(Figure& figure, bool square, PagePoint at, Rgb colour) {
  constexpr double r = page::MarkerRadius;
  if (square)
    figure.Items.push_back(FigureRect{at.X - r, at.Y - r, 2 * r, 2 * r, colour, 1.2, std::nullopt});
  else figure.Items.push_back(FigureCircle{at, r, colour, 1.2, std::nullopt});
}

void AddMarkers(Figure& figure, const FrameDescription& frame, const PointSeries& series,
                bool square) {
  const Rgb colour = SeriesColour(series.ColourIndex);
  for (const DataPoint& p : series.Points) {
    // Shown where the screen shows it (its rounded place inside the box), drawn unrounded.
    const PlotPlace place = PlaceOnFrame(frame, p);
    const std::optional<PagePoint> exact = ToPage(place);
    if (exact && InsideBox(Rounded(place))) AddMarker(figure, square, *exact, colour);
  }
}

void AddLines(Figure& figure, const FrameDescription& frame, const LineSeries& series, Rgb colour,
              double width, bool dashed) {
  for (auto& points : ClippedLines(frame, series.Points))
    figure.Items.push_back(FigurePolyline{std::move(points), colour, width, dashed});
}

FigureText Text(PagePoint at, std::string text, double size, TextAnchor anchor, bool bold = false) {
  return FigureText{at, std::move(text), size, bold, anchor, ink::Text, false};
}

// One legend entry: how its symbol is drawn.
struct LegendEntry {
  enum class Symbol { Line, DashedLine, Circle, Square, LineAndCircle } Kind;
  Rgb Colour;
  std::string Name;
};

void AddLegend(Figure& figure, const std::vector<LegendEntry>& entries,
               const std::vector<std::string>& lines, double& right, double& bottom) {
  right = page::BoxRight;
  bottom = page::BoxTop;
  if (entries.empty() && lines.empty()) return;
  std::size_t longest = 0;
  for (const auto& e : entries) longest = std::max(longest, text::CountCodePoints(e.Name) + 4);
  for (const auto& l : lines) longest = std::max(longest, text::CountCodePoints(l));
  // DejaVu Sans averages about 0.6 em a character in digits and lower case.
  const double width =
      std::max(page::MinimumLegendWidth,
               2 * page::LegendPadding + 0.6 * page::LegendTextSize * static_cast<double>(longest));
  const double rows = static_cast<double>(entries.size() + lines.size());
  const double height = 2 * page::LegendPadding + page::LegendLineHeight * rows;
  const double left = page::LegendLeft, top = page::LegendTop;
  figure.Items.push_back(FigureRect{left, top, width, height, ink::Axes, 0.8, ink::Page});

  double baseline = top + page::LegendPadding + 0.75 * page::LegendLineHeight;
  const double symbolLeft = left + page::LegendPadding;
  for (const auto& e : entries) {
    const double middle = baseline - 0.33 * page::LegendTextSize;
    const PagePoint centre{symbolLeft + page::LegendSymbolWidth / 2, middle};
    switch (e.Kind) {
      case LegendEntry::Symbol::Line:
      case LegendEntry::Symbol::DashedLine:
        figure.Items.push_back(
            FigurePolyline{{{symbolLeft, middle}, {symbolLeft + page::LegendSymbolWidth, middle}},
                           e.Colour,
                           1.6,
                           e.Kind == LegendEntry::Symbol::DashedLine});
        break;
      case LegendEntry::Symbol::Circle: AddMarker(figure, false, centre, e.Colour); break;
      case LegendEntry::Symbol::LineAndCircle:
        figure.Items.push_back(
            FigurePolyline{{{symbolLeft, middle}, {symbolLeft + page::LegendSymbolWidth, middle}},
                           e.Colour,
                           1.6,
                           false});
        AddMarker(figure, false, centre, e.Colour);
        break;
      case LegendEntry::Symbol::Square: AddMarker(figure, true, centre, e.Colour); break;
    }
    figure.Items.push_back(Text({symbolLeft + page::LegendSymbolWidth + 6, baseline}, e.Name,
                                page::LegendTextSize, TextAnchor::Start));
    baseline += page::LegendLineHeight;
  }
  for (const auto& l : lines) {
    figure.Items.push_back(
        Text({symbolLeft, baseline}, l, page::LegendTextSize, TextAnchor::Start));
    baseline += page::LegendLineHeight;
  }
  right = left + width;
  bottom = top + height;
}

}  // namespace

double PageX(double screenX) {
  return page::BoxLeft + page::PageScale * (screenX - display::BoxLeft);
}
double PageY(double screenY) {
  return page::BoxTop + page::PageScale * (screenY - display::BoxTop);
}

Rgb SeriesColour(int index) {
  constexpr int n = static_cast<int>(SeriesColours.size());
  return SeriesColours[static_cast<std::size_t>(((index % n) + n) % n)];
}

Figure BuildFigure(const FrameDescription& frame, const FigureContent& content) {
  Figure figure;
  figure.Items.push_back(FigureRect{0, 0, 0, 0, std::nullopt, 0, ink::Page});  // sized below

  // Grid and marks first, then the box over them, as on the screen.
  for (const FrameItem& item : frame.Items) {
    if (item.IsText()) continue;
    const PagePoint from = ToPage(item.X1, item.Y1), to = ToPage(item.X2, item.Y2);
    if (item.Role == FrameRole::GridLine)
      figure.Items.push_back(FigureLine{from, to, ink::Grid, 0.6});
    else if (item.Role == FrameRole::ShortMark)
      figure.Items.push_back(FigureLine{from, to, ink::Axes, 0.8});
  }
  figure.Items.push_back(FigureRect{page::BoxLeft, page::BoxTop, page::BoxRight - page::BoxLeft,
                                    page::BoxBottom - page::BoxTop, ink::Axes, 1.2, std::nullopt});

  // The data inside the box: lines under markers.
  AddLines(figure, frame, content.Model, ink::Model, 1.6, false);
  for (const auto& s : content.WellLines)
    AddLines(figure, frame, s, SeriesColour(s.ColourIndex), 1.6, false);
  for (const auto& s : content.DerivativeLines)
    AddLines(figure, frame, s, SeriesColour(s.ColourIndex), 1.4, true);
  for (const auto& s : content.Observed) AddMarkers(figure, frame, s, false);
  for (const auto& s : content.DerivativeMarkers) AddMarkers(figure, frame, s, true);

  // Texts: tick labels centred under or beside their tick, each place labelled once.
  std::vector<const FrameItem*> labelled;
  for (const FrameItem& item : frame.Items) {
    if (!item.IsText()) continue;
    switch (item.Role) {
      case FrameRole::TickLabel: {
        const bool seen = std::any_of(labelled.begin(), labelled.end(), [&](const FrameItem* o) {
          return o->Axis == item.Axis && o->At == item.At && o->Text == item.Text;
        });
        if (seen) break;
        labelled.push_back(&item);
        if (item.Axis == FrameAxis::Abscissa)
          figure.Items.push_back(Text({PageX(item.At), page::XLabelBaseline}, TrimLeft(item.Text),
                                      page::TickLabelSize, TextAnchor::Middle));
        else
          figure.Items.push_back(
              Text({page::YLabelRight, PageY(item.At) + 0.36 * page::TickLabelSize},
                   TrimLeft(item.Text), page::TickLabelSize, TextAnchor::End));
        break;
      }
      case FrameRole::AxisTitle:
        if (item.Axis == FrameAxis::Abscissa) {
          figure.Items.push_back(Text({(page::BoxLeft + page::BoxRight) / 2, page::XTitleBaseline},
                                      item.Text, page::AxisTitleSize, TextAnchor::Middle));
        } else {
          FigureText t = Text({page::YTitleX, (page::BoxTop + page::BoxBottom) / 2}, item.Text,
                              page::AxisTitleSize, TextAnchor::Middle);
          t.Upright = true;
          figure.Items.push_back(std::move(t));
        }
        break;
      case FrameRole::Title:
        figure.Items.push_back(Text({(page::BoxLeft + page::BoxRight) / 2, page::TitleBaseline},
                                    item.Text, page::TitleSize, TextAnchor::Middle, true));
        break;
      default: break;  // the key legend belongs to the screen
    }
  }

  std::vector<LegendEntry> entries;
  using Symbol = LegendEntry::Symbol;
  if (!content.Model.Name.empty())
    entries.push_back({Symbol::Line, ink::Model, content.Model.Name});
  const auto hasWellLine = [&](const PointSeries& s) {
    return std::any_of(content.WellLines.begin(), content.WellLines.end(),
                       [&](const LineSeries& l) { return l.Name == s.Name; });
  };
  for (const auto& s : content.Observed)
    if (!s.Name.empty())
      entries.push_back({hasWellLine(s) ? Symbol::LineAndCircle : Symbol::Circle,
                         SeriesColour(s.ColourIndex), s.Name});
  for (const auto& l : content.WellLines) {
    const bool shared = std::any_of(content.Observed.begin(), content.Observed.end(),
                                    [&](const PointSeries& s) { return s.Name == l.Name; });
    if (!l.Name.empty() && !shared)
      entries.push_back({Symbol::Line, SeriesColour(l.ColourIndex), l.Name});
  }
  for (const auto& s : content.DerivativeMarkers)
    if (!s.Name.empty()) entries.push_back({Symbol::Square, SeriesColour(s.ColourIndex), s.Name});
  for (const auto& s : content.DerivativeLines)
    if (!s.Name.empty())
      entries.push_back({Symbol::DashedLine, SeriesColour(s.ColourIndex), s.Name});
  double right = 0, bottom = 0;
  AddLegend(figure, entries, content.Legend, right, bottom);

  figure.Width = std::ceil(right + page::Margin);
  figure.Height = std::ceil(std::max(page::MinimumHeight, bottom + page::Margin));
  std::get<FigureRect>(figure.Items.front()) =
      FigureRect{0, 0, figure.Width, figure.Height, std::nullopt, 0, ink::Page};
  return figure;
}

}  // namespace kelmo::display
