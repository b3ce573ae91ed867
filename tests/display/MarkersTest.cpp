#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/GraphFrame.h"
#include "display/Markers.h"
#include "display/ScreenTestSupport.h"

namespace kelmo::display {
namespace {

using namespace model;
using platform::FrameBuffer;
using test::SameRegion;
using test::SameScreen;

// A linear frame 0..100 by 0..1: 5.5 pixels a unit across, 286 pixels a metre down, with
// grid lines at x = 105, 160, ... and y = 43, 71, 100, 128, 157, ...
class MarkersTest : public testing::Test {
 protected:
  MarkersTest() { DrawGraphFrame(Screen, Linear, false, Range); }

  // The abscissa and drawdown whose marker centre is (x, y) on this frame.
  static double AtX(int x) { return (x - 50) / 5.5; }
  static double AtY(int y) { return (y - 14) / 286.0; }

  void ExpectMarker(int x, int y, std::uint8_t colour) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        EXPECT_EQ(Screen.GetPixel(x + dx, y + dy), colour) << x + dx << ", " << y + dy;
  }

  FrameBuffer Screen;
  PlotRange Range{0, 100, 0, 1};
  CurvePlotter Plotter{Screen};
};

// Overlapping markers over a grid crossing and an observed point: erased last first, every
// pixel comes back.
TEST_F(MarkersTest, OverlappingMarkersEraseToTheScreenBefore) {
  Plotter.PlotObservedPoint(Linear, AtX(103), AtY(160), Range);
  ExpectMarker(103, 160, colour::LightBlue);
  const FrameBuffer before = Screen;

  Plotter.PlotCurvePoint(Linear, 1, AtX(105), AtY(157), Range);
  Plotter.PlotCurvePoint(Linear, 2, AtX(108), AtY(157), Range);
  ExpectMarker(105, 157, colour::LightGreen);
  ExpectMarker(108, 157, colour::LightGreen);
  EXPECT_EQ(Screen.GetPixel(104, 161), colour::LightBlue);  // the observed point's corner
  Plotter.EraseCurve(2);
  EXPECT_TRUE(SameScreen(Screen, before));
  EXPECT_EQ(Screen.GetPixel(105, 150), colour::LightGrey);
}

// Centres on the four box corners are drawn and reach over the frame; erasing restores it.
TEST_F(MarkersTest, CentresOnTheBoxEdgesAreDrawnAndRestored) {
  const FrameBuffer before = Screen;
  const int corners[4][2] = {{50, 14}, {600, 14}, {50, 300}, {600, 300}};
  for (int i = 0; i < 4; ++i)
    Plotter.PlotCurvePoint(Linear, i + 1, AtX(corners[i][0]), AtY(corners[i][1]), Range);
  for (const auto& c : corners) ExpectMarker(c[0], c[1], colour::LightGreen);
  Plotter.EraseCurve(4);
  EXPECT_TRUE(SameScreen(Screen, before));
}

// Just outside the box: nothing drawn, saved or restored, though the place is kept.
TEST_F(MarkersTest, CentresJustOutsideAreNeitherDrawnNorRestored) {
  const FrameBuffer before = Screen;
  Plotter.PlotCurvePoint(Linear, 1, AtX(601), AtY(157), Range);
  Plotter.PlotCurvePoint(Linear, 2, AtX(300), AtY(301), Range);
  Plotter.PlotCurvePoint(Linear, 3, 1.0e6, AtY(157), Range);  // placed at 32767
  Plotter.PlotObservedPoint(Linear, AtX(601), AtY(157), Range);
  EXPECT_TRUE(SameScreen(Screen, before));
  Screen.PutPixel(601, 157, colour::White);
  Screen.PutPixel(300, 301, colour::White);
  const FrameBuffer marked = Screen;
  Plotter.EraseCurve(3);
  EXPECT_TRUE(SameScreen(Screen, marked));
}

// Log/log: drawdowns under half the minimum (and NaN) go below the box, the minimum itself
// lies on the bottom edge.
TEST(Markers, SmallLogLogDrawdownsAreNotDrawn) {
  FrameBuffer screen;
  const PlotRange range{0.001, 10, 0.01, 100};
  DrawGraphFrame(screen, LogLog, false, range);
  const FrameBuffer before = screen;
  CurvePlotter plotter(screen);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int index = 1;
  for (const double y : {0.0, -1.0, 0.004, 0.006, nan}) {
    SCOPED_TRACE(y);
    plotter.PlotCurvePoint(LogLog, index++, 0.1, y, range);
    plotter.PlotObservedPoint(LogLog, 0.1, y, range);
    EXPECT_TRUE(SameScreen(screen, before));
  }
  for (const double x : {0.0, -1.0, nan}) {
    SCOPED_TRACE(x);
    plotter.PlotCurvePoint(Semilog, index++, x, 0.5, PlotRange{0.001, 10, 0, 1});
    EXPECT_TRUE(SameScreen(screen, before));
  }
  // 0.1 lies half way across: 325 or its neighbour, as the logarithms round.
  plotter.PlotCurvePoint(LogLog, index, 0.1, 0.01, range);
  EXPECT_EQ(screen.GetPixel(325, 302), colour::LightGreen);
  EXPECT_EQ(screen.GetPixel(325, 303), 0);
  plotter.EraseCurve(index);
  EXPECT_TRUE(SameScreen(screen, before));
}

}  // namespace
}  // namespace kelmo::display
