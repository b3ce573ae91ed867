// Pixels of the frame buffer at the positions the drawing calls fix: line end points
// and slopes, clipping at each edge, glyph bits, bars, and get/put image.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/FrameBuffer.h"

namespace kelmo::platform {
namespace {

// A region as text, one hex digit a pixel ('.' for 0), top row first.
using Rows = std::vector<std::string>;

std::string Region(const FrameBuffer& frame, int x0, int y0, int width, int height) {
  std::string out;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const int c = frame.GetPixel(x, y);
      out += c == 0 ? '.' : "0123456789ABCDEF"[c];
    }
    out += '\n';
  }
  return out;
}

void ExpectRegion(const FrameBuffer& frame, int x0, int y0, const Rows& rows) {
  std::string expected;
  for (const auto& row : rows) expected += row + '\n';
  EXPECT_EQ(Region(frame, x0, y0, static_cast<int>(rows[0].size()), static_cast<int>(rows.size())),
            expected)
      << "region at (" << x0 << ", " << y0 << ")";
}

std::set<std::pair<int, int>> LitPixels(const FrameBuffer& frame) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (frame.GetPixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

// The pixels of an ideal line where it never passes half way between two pixels: along
// the longer axis one pixel per step, across it the nearest pixel to the exact line.
std::set<std::pair<int, int>> IdealLine(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> pixels;
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
    const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) pixels.insert({x, y});
  }
  return pixels;
}

TEST(FrameBufferLine, EndPointsAndSlopesMatchTheIdealLine) {
  struct Case {
    int X1, Y1, X2, Y2;
  };
  // The longer side of each is odd, so no step falls exactly half way (no rounding ties).
  const Case Cases[] = {
      {10, 10, 10, 10},     {50, 14, 600, 14},    {600, 300, 50, 300}, {50, 14, 50, 300},
      {100, 100, 105, 102}, {105, 102, 100, 100}, {200, 50, 203, 61},  {300, 300, 289, 303},
      {0, 0, 639, 479},     {639, 0, 0, 479},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.X1 << "," << c.Y1 << ")-(" << c.X2 << "," << c.Y2 << ")");
    FrameBuffer frame;
    frame.SetColor(12);
    frame.Line(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(LitPixels(frame), IdealLine(c.X1, c.Y1, c.X2, c.Y2));
    EXPECT_EQ(frame.GetPixel(c.X1, c.Y1), 12);
    EXPECT_EQ(frame.GetPixel(c.X2, c.Y2), 12);
  }
}

TEST(FrameBufferLine, ClipsAtEveryEdge) {
  struct Case {
    const char* Edge;
    int X1, Y1, X2, Y2;
  };
  const Case Cases[] = {
      {"left", -500, 100, 20, 100},
      {"right", 620, 200, 5000, 200},
      {"top", 30, -32768, 30, 40},
      {"bottom", 70, 470, 70, 32767},
      {"all four", -32768, 240, 32767, 240},
      {"corner to corner", -10, -10, 700, 700},
      {"sloped off the left", -41, 0, 60, 50},
      {"wholly off", -100, -100, -1, 479},
      {"16-bit extremes", -32768, -32768, 32767, 32767},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Edge);
    FrameBuffer frame;
    frame.SetColor(7);
    frame.Line(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(LitPixels(frame), IdealLine(c.X1, c.Y1, c.X2, c.Y2));
  }
}

// The up arrow (code 24) and 'A' of the font, drawn in white over a grey pixel that
// must stay: only set bits are drawn.
TEST(FrameBufferText, GlyphBitsAtTheTopLeftCorner) {
  FrameBuffer frame;
  frame.PutPixel(100, 50, 7);  // a clear bit of the up arrow's first row
  frame.SetColor(15);
  frame.OutTextXY(100, 50,
                  "\x18"
                  "A");
  ExpectRegion(frame, 100, 50,
               {"7..FF.....FFF...", "..FFFF...FF.FF..", ".FFFFFF.FF...FF.", "...FF...FFFFFFF.",
                "...FF...FF...FF.", "...FF...FF...FF.", "...FF...FF...FF.", "................"});
  // Nothing outside the two cells.
  EXPECT_EQ(Region(frame, 99, 49, 18, 1), std::string(18, '.') + '\n');
}

TEST(FrameBufferText, ClipsAtEveryEdge) {
  FrameBuffer frame;
  frame.SetColor(15);
  frame.OutTextXY(-5, -4, "A");    // top left: only the glyph's lower right part shows
  frame.OutTextXY(636, 476, "A");  // bottom right: only its upper left part shows
  frame.OutTextXY(-100000, 200, std::string(20, 'A'));  // far off the left: nothing
  frame.OutTextXY(300, INT_MAX, "A");
  frame.OutTextXY(INT_MAX - 3, 300, "AA");
  ExpectRegion(frame, 0, 0, {"FF..", "FF..", "FF..", "....", "...."});
  ExpectRegion(frame, 636, 476, {"..FF", ".FF.", "FF..", "FFFF"});
  EXPECT_EQ(LitPixels(frame).size(), 6u + 10u);
}

TEST(FrameBufferBar, FillsCornersIncludedAndClips) {
  FrameBuffer frame;
  frame.SetFillStyle(1, 3);
  frame.Bar(3, 2, 1, 1);  // corners in either order
  frame.Bar(-50, 470, 2, 1000);
  frame.Bar(638, -9, 9000, 0);
  frame.Bar(700, 10, 800, 20);  // wholly off: nothing
  ExpectRegion(frame, 0, 0, {".....", ".333.", ".333.", "....."});
  ExpectRegion(frame, 0, 469, {"....", "333.", "333."});
  ExpectRegion(frame, 636, 0, {"..33", "...."});
  EXPECT_EQ(LitPixels(frame).size(), 6u + 30u + 2u);
}

TEST(FrameBufferImage, GetAndPutRestoresWhatWasUnder) {
  FrameBuffer frame;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      frame.PutPixel(100 + x, 100 + y, static_cast<std::uint8_t>((x * 3 + y) % 16));
  const std::string before = Region(frame, 100, 100, 20, 20);
  EXPECT_EQ(FrameBuffer::ImageSize(0, 0, 4, 4), 4u + 25u);

  Image saved;
  frame.GetImage(106, 107, 110, 111, saved);
  frame.SetFillStyle(1, 10);
  frame.Bar(106, 107, 110, 111);  // a 5 x 5 marker over it
  frame.PutImage(106, 107, saved);
  EXPECT_EQ(Region(frame, 100, 100, 20, 20), before);
}

TEST(FrameBufferImage, PutImagePartlyOffTheScreenIsClipped) {
  FrameBuffer frame;
  Image block{5, 5, std::vector<std::uint8_t>(25, 9)};
  frame.PutImage(637, 478, block);  // 3 x 2 of it shows
  frame.PutImage(-3, -4, block);    // 2 x 1 of it shows
  ExpectRegion(frame, 635, 477, {".....", "..999", "..999"});
  ExpectRegion(frame, 0, 0, {"99.", "..."});
  EXPECT_EQ(LitPixels(frame).size(), 6u + 2u);

  // Pixels read off the screen are 0, so the round trip at an edge is exact too.
  Image edge;
  frame.GetImage(636, 476, 640, 480, edge);
  ASSERT_EQ(edge.Pixels.size(), 25u);
  EXPECT_EQ(edge.Pixels[0], 0);
  EXPECT_EQ(edge.Pixels[2 * 5 + 1], 9);
  EXPECT_EQ(edge.Pixels[4 * 5 + 4], 0);
}

}  // namespace
}  // namespace kelmo::platform
