#pragma once
// Screen comparisons for the display tests: an expected picture is drawn with the frame
// buffer's own primitives at the positions the layout fixes, then compared pixel by pixel.
// A mismatch reports its place and a hex dump (one digit a pixel) of both pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/FrameBuffer.h"

namespace kelmo::display::test {

using platform::FrameBuffer;
using platform::ScreenHeight;
using platform::ScreenWidth;

inline std::string HexDump(const FrameBuffer& screen, int x1, int y1, int x2, int y2) {
  std::ostringstream out;
  const char* digits = "0123456789abcdef";
  for (int y = y1; y <= y2; ++y) {
    out << "  " << y << (y < 10 ? "   " : y < 100 ? "  " : " ");
    for (int x = x1; x <= x2; ++x) out << digits[screen.GetPixel(x, y) & 15];
    out << '\n';
  }
  return out.str();
}

// Compares the rectangle (corners included) of two screens.
inline testing::AssertionResult SameRegion(const FrameBuffer& actual, const FrameBuffer& expected,
                                           int x1, int y1, int x2, int y2) {
  int count = 0, firstX = 0, firstY = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (actual.GetPixel(x, y) != expected.GetPixel(x, y)) {
        if (count++ == 0) firstX = x, firstY = y;
      }
  if (count == 0) return testing::AssertionSuccess();
  const int left = std::max(x1, firstX - 12), right = std::min(x2, firstX + 27);
  const int top = std::max(y1, firstY - 4), bottom = std::min(y2, firstY + 9);
  return testing::AssertionFailure() << count << " pixels differ, the first at (" << firstX << ", "
                                     << firstY << "); x from " << left << "\nactual:\n"
                                     << HexDump(actual, left, top, right, bottom) << "expected:\n"
                                     << HexDump(expected, left, top, right, bottom);
}

inline testing::AssertionResult SameScreen(const FrameBuffer& actual, const FrameBuffer& expected) {
  return SameRegion(actual, expected, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
}

inline void Text(FrameBuffer& screen, int x, int y, std::string_view text, std::uint8_t colour) {
  screen.SetColor(colour);
  screen.OutTextXY(x, y, text);
}

}  // namespace kelmo::display::test
