// The cairo figure rendered back to pixels (SVG through rsvg-convert, PDF through
// pdftoppm, PNG decoded) and checked where the page layout puts things: the box edges,
// a tick label, the model curve at a drawdown known from its formula, an observed point's
// ring, the legend; and that the curve stays inside the box.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/Figure.h"
#include "display/FrameDescription.h"
#include "platform/CairoFigure.h"
#include "support/RenderBack.h"

namespace kelmo::platform {
namespace {

using display::DataPoint;
using display::PlotRange;
using renderback::RgbImage;
namespace page = display::page;

constexpr double Scale = 2;  // pixels a page unit in every rendering

// The fonts cairo looked up are let go at the end, as the programs do before they exit.
class FontRelease : public testing::Environment {
 public:
  void TearDown() override { ReleaseFigureFonts(); }
};
const auto* const Release = testing::AddGlobalTestEnvironment(new FontRelease);

// Screen places written out from the layout's formulas (halves away from zero), apart from
// the code under test.
double Log10(double v) { return std::log(v) / std::log(10.0); }
int ScreenX(model::GraphType g, double v, const PlotRange& r) {
  switch (g) {
    case model::Linear: return static_cast<int>(std::lround(50 + 550 * v / r.XMax));
    case model::Root:
      return static_cast<int>(std::lround(50 + 550 * std::sqrt(v) / std::sqrt(r.XMax)));
    default:
      return static_cast<int>(
          std::lround(50 + 550 * (Log10(v) - Log10(r.XMin)) / (Log10(r.XMax) - Log10(r.XMin))));
  }
}
int ScreenY(model::GraphType g, double s, const PlotRange& r) {
  if (g == model::LogLog)
    return 314 - static_cast<int>(std::lround(14 + 286 * (Log10(s) - Log10(r.YMin)) /
                                                       (Log10(r.YMax) - Log10(r.YMin))));
  return static_cast<int>(std::lround(14 + 286 * s / r.YMax));
}
double PageX(int screenX) { return page::BoxLeft + page::PageScale * (screenX - 50); }
double PageY(int screenY) { return page::BoxTop + page::PageScale * (screenY - 14); }

bool Dark(RgbImage::Pixel p) { return p.R + p.G + p.B < 300; }
bool Light(RgbImage::Pixel p) { return std::min({p.R, p.G, p.B}) > 185; }
bool ModelRed(RgbImage::Pixel p) { return p.R > 140 && p.G < 110 && p.B < 110; }

// Whether some pixel within `reach` image pixels of the page point passes the test.
bool Near(const RgbImage& image, double x, double y, int reach,
          const std::function<bool(RgbImage::Pixel)>& test) {
  const int cx = static_cast<int>(std::lround(x * Scale)),
            cy = static_cast<int>(std::lround(y * Scale));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (test(image.At(cx + dx, cy + dy))) return true;
  return false;
}

int CountIn(const RgbImage& image, double x1, double y1, double x2, double y2,
            const std::function<bool(RgbImage::Pixel)>& test) {
  int n = 0;
  for (int y = static_cast<int>(y1 * Scale); y <= static_cast<int>(y2 * Scale); ++y)
    for (int x = static_cast<int>(x1 * Scale); x <= static_cast<int>(x2 * Scale); ++x)
      n += test(image.At(x, y));
  return n;
}

struct Case {
  const char* Name;
  model::GraphType GraphType;
  bool DistanceMode;
  PlotRange Range;
  std::function<double(double)> Model;
  double SampleFrom, SampleTo;  // beyond the range on purpose: the line must be clipped
  bool LogSampling;
  double CurveAt;      // an abscissa where the curve is checked
  DataPoint Observed;  // off the curve and off the grid
  double LabelValue;   // an abscissa tick whose label is checked
  const char* AxisTitle;
};

const Case Cases[] = {
    {"linear",
     model::Linear,
     false,
     {0, 100, 0, 2},
     [](double t) { return 0.02 * t; },
     0,
     300,
     false,
     37,
     {63, 0.3},
     50,
     "Time (days)"},
    {"semilog",
     model::Semilog,
     false,
     {0.01, 100, 0, 2},
     [](double t) { return 1 + 0.25 * Log10(t); },
     1e-3,
     1e4,
     true,
     3,
     {0.3, 1.45},
     1,
     "Time (days)"},
    {"log/log",
     model::LogLog,
     false,
     {0.01, 100, 0.01, 100},
     [](double t) { return t; },
     1e-4,
     1e4,
     true,
     3,
     {0.3, 5},
     1,
     "Time (days)"},
    {"square root",
     model::Root,
     false,
     {0, 100, 0, 2},
     [](double t) { return 0.2 * std::sqrt(t); },
     0,
     400,
     false,
     30,
     {70, 0.35},
     25,
     "Time (days)"},
    {"distance",
     model::Semilog,
     true,
     {1, 10000, 0, 1},
     [](double r) { return 1 - 0.25 * Log10(r); },
     0.1,
     1e6,
     true,
     30,
     {3000, 0.3},
     100,
     "Distance (m)"},
};

const std::vector<std::string> LegendLines = {"Theis", "Trans = 123 \u00b1 4 m2/day",
                                              "Storage = 0.0012", "RMSE = 0.012 m, n = 35",
                                              "a < b & c"};

display::Figure MakeFigure(const Case& c) {
  display::FigureContent content;
  content.Model.Name = "Model";
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    const double f = static_cast<double>(i) / (n - 1);
    const double x = c.LogSampling ? c.SampleFrom * std::pow(c.SampleTo / c.SampleFrom, f)
                                   : c.SampleFrom + (c.SampleTo - c.SampleFrom) * f;
    content.Model.Points.push_back({x, c.Model(x)});
  }
  content.Observed.push_back({"Well 1", 0, {c.Observed}});
  content.Legend = LegendLines;
  return display::BuildFigure(display::DescribeFrame(c.GraphType, c.DistanceMode, c.Range),
                              content);
}

void CheckPicture(const Case& c, const display::Figure& figure, const RgbImage& image) {
  ASSERT_EQ(image.Width, static_cast<int>(figure.Width * Scale));
  ASSERT_EQ(image.Height, static_cast<int>(figure.Height * Scale));
  EXPECT_TRUE(Light(image.At(2, 2))) << "page background";

  // The four box edges, at their middles.
  const double midX = (page::BoxLeft + page::BoxRight) / 2,
               midY = (page::BoxTop + page::BoxBottom) / 2;
  EXPECT_TRUE(Near(image, page::BoxLeft, midY, 1, Dark)) << "left edge";
  EXPECT_TRUE(Near(image, page::BoxRight, midY, 1, Dark)) << "right edge";
  EXPECT_TRUE(Near(image, midX + 7, page::BoxTop, 1, Dark)) << "top edge";
  EXPECT_TRUE(Near(image, midX + 7, page::BoxBottom, 1, Dark)) << "bottom edge";

  // A tick label: ink in its box under the tick, none just below it.
  const double labelX = PageX(ScreenX(c.GraphType, c.LabelValue, c.Range));
  EXPECT_GE(
      CountIn(image, labelX - 9, page::XLabelBaseline - 8, labelX + 9, page::XLabelBaseline, Dark),
      10)
      << "tick label " << c.LabelValue;
  EXPECT_EQ(CountIn(image, labelX - 9, page::XLabelBaseline + 4, labelX + 9,
                    page::XLabelBaseline + 11, Dark),
            0);

  // The curve through the place of its drawdown at CurveAt.
  const double curveX = PageX(ScreenX(c.GraphType, c.CurveAt, c.Range));
  const double curveY = PageY(ScreenY(c.GraphType, c.Model(c.CurveAt), c.Range));
  EXPECT_TRUE(Near(image, curveX, curveY, 3, ModelRed)) << "curve at " << c.CurveAt;
  // Sampled beyond the range, it is cut at the box: no red in the margin to its right or below.
  EXPECT_EQ(CountIn(image, page::BoxRight + 3, 0, page::BoxRight + 20, figure.Height, ModelRed), 0);
  EXPECT_EQ(CountIn(image, page::BoxLeft, page::BoxBottom + 3, page::BoxRight, page::BoxBottom + 8,
                    ModelRed),
            0);

  // The observed point: a ring, light inside.
  const double ox = PageX(ScreenX(c.GraphType, c.Observed.Abscissa, c.Range));
  const double oy = PageY(ScreenY(c.GraphType, c.Observed.Drawdown, c.Range));
  EXPECT_TRUE(Near(image, ox, oy, 0, Light)) << "centre of the observed point";
  int ring = 0;
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265358979 / 4;
    ring +=
        Near(image, ox + page::MarkerRadius * std::cos(a), oy + page::MarkerRadius * std::sin(a), 1,
             [](RgbImage::Pixel p) { return p.B > p.R + 60 && p.B > 120; });
  }
  EXPECT_EQ(ring, 8) << "ring of the observed point";

  // The legend: ink on each of its text rows.
  const double textLeft = page::LegendLeft + page::LegendPadding;
  const double firstBaseline =
      page::LegendTop + page::LegendPadding + 0.75 * page::LegendLineHeight;
  const std::size_t rows = 2 + LegendLines.size();  // two series entries, then the lines
  for (std::size_t row = 0; row < rows; ++row) {
    const double baseline = firstBaseline + page::LegendLineHeight * static_cast<double>(row);
    EXPECT_GE(CountIn(image, textLeft, baseline - 8, textLeft + 150, baseline, Dark), 10)
        << "legend row " << row;
  }
}

TEST(CairoFigure, SvgRenderedBackShowsAxesCurvePointsAndLegendAndHoldsItsTexts) {
  if (!renderback::ToolAvailable("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto figure = MakeFigure(c);
    const auto svg = RenderFigure(figure, FigureFormat::Svg);
    ASSERT_TRUE(svg.has_value());
    EXPECT_EQ(svg->rfind("<?xml", 0), 0u);
    for (const char* text : {"Trans = 123 \u00b1 4 m2/day", "RMSE = 0.012 m, n = 35",
                             "a &lt; b &amp; c", "Kelmo - Type curves", "Well 1", c.AxisTitle})
      EXPECT_NE(svg->find(text), std::string::npos) << text;
    EXPECT_EQ(svg->find("a < b"), std::string::npos);
    const auto image = renderback::RenderSvg(*svg, Scale);
    ASSERT_TRUE(image.has_value());
    CheckPicture(c, figure, *image);
  }
}

TEST(CairoFigure, PdfRenderedBackShowsAxesCurvePointsAndLegend) {
  if (!renderback::ToolAvailable("pdftoppm") || !renderback::ToolAvailable("pdftotext"))
    GTEST_SKIP() << "poppler-utils is not installed";
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto figure = MakeFigure(c);
    const auto pdf = RenderFigure(figure, FigureFormat::Pdf);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf->rfind("%PDF", 0), 0u);
    // pdftotext guesses word spaces from glyph places; compare without them.
    const auto withoutSpaces = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    const auto text = renderback::PdfText(*pdf);
    ASSERT_TRUE(text.has_value());
    for (const char* t :
         {"RMSE = 0.012 m, n = 35", "Trans = 123 \u00b1 4 m2/day", "a < b & c", c.AxisTitle})
      EXPECT_NE(withoutSpaces(*text).find(withoutSpaces(t)), std::string::npos) << t;
    const auto image = renderback::RenderPdf(*pdf, Scale);
    ASSERT_TRUE(image.has_value());
    CheckPicture(c, figure, *image);
  }
}

TEST(CairoFigure, PngAtTwoPixelsAUnitShowsAxesCurvePointsAndLegend) {
  ASSERT_EQ(PngPixelsPerUnit, Scale);
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const auto figure = MakeFigure(c);
    const auto png = RenderFigure(figure, FigureFormat::Png);
    ASSERT_TRUE(png.has_value());
    const auto image = renderback::DecodePng(*png);
    ASSERT_TRUE(image.has_value());
    CheckPicture(c, figure, *image);
  }
}

TEST(CairoFigure, FormatByExtensionIgnoringCase) {
  struct NameCase {
    const char* Name;
    std::optional<FigureFormat> Format;
  };
  const NameCase cases[] = {{"KelmoOut.svg", FigureFormat::Svg},
                            {"a.b.PDF", FigureFormat::Pdf},
                            {"x.Png", FigureFormat::Png},
                            {"figure.svgz", std::nullopt},
                            {"svg", std::nullopt},
                            {"", std::nullopt},
                            {"dir.png/file", std::nullopt},
                            {".pdf", FigureFormat::Pdf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FigureFormatFromName(c.Name), c.Format);
  }
}

TEST(CairoFigure, UnusablePagesAndTextsFailOrDegradeWithoutHarm) {
  // A page with no area, too large, or not a number: no bytes.
  for (const double side : {0.0, -5.0, 1e9, std::nan("")}) {
    SCOPED_TRACE(side);
    display::Figure figure;
    figure.Width = side;
    figure.Height = 100;
    for (const auto format : {FigureFormat::Svg, FigureFormat::Pdf, FigureFormat::Png})
      EXPECT_FALSE(RenderFigure(figure, format).has_value());
  }
  // Malformed UTF-8, control characters and coordinates off any scale still give a file,
  // and the SVG stays well-formed text: the bad bytes come out as '?'.
  display::Figure figure;
  figure.Width = figure.Height = 100;
  display::FigureText text;
  text.At = {10, 50};
  text.Text = "bad \xff\xc3 \x01 end";
  figure.Items.push_back(text);
  display::FigureLine line;
  line.To = {1e300, std::nan("")};
  figure.Items.push_back(line);
  display::FigurePolyline polyline;
  polyline.Points = {{0, 0}, {INFINITY, 3}};
  polyline.Dashed = true;
  figure.Items.push_back(polyline);
  for (const auto format : {FigureFormat::Svg, FigureFormat::Pdf, FigureFormat::Png})
    EXPECT_TRUE(RenderFigure(figure, format).has_value());
  const auto svg = RenderFigure(figure, FigureFormat::Svg);
  ASSERT_TRUE(svg.has_value());
  EXPECT_NE(svg->find("bad ?? ? end"), std::string::npos);
}

}  // namespace
}  // namespace kelmo::platform
