#include "display/Band.h"

#include <gtest/gtest.h>

#include "display/ScreenTestSupport.h"

namespace kelmo::display {
namespace {

using platform::FrameBuffer;
using test::SameRegion;
using test::Text;

TEST(Band, WritesRowsNinePixelsApartAndLeavesTheScreenAboveIt) {
  FrameBuffer screen, expected;
  // Something everywhere above the band, and stale text inside it.
  for (FrameBuffer* s : {&screen, &expected}) {
    s->SetFillStyle(1, 5);
    s->Bar(0, 0, 639, 416);
  }
  Text(screen, 1, 470, "stale", colour::White);

  DrawBand(screen, {{"RMSE 0.0123 m, n = 35", colour::LightGrey}, {"second", colour::Cyan}});

  Text(expected, 1, 418, "RMSE 0.0123 m, n = 35", colour::LightGrey);
  Text(expected, 1, 427, "second", colour::Cyan);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

TEST(Band, KeepsSevenRowsAndCutsLongLinesInsideTheScreen) {
  FrameBuffer screen, expected;
  std::vector<BandLine> lines;
  for (int i = 0; i < 9; ++i) lines.push_back({std::string(100, static_cast<char>('a' + i))});
  DrawBand(screen, lines);
  for (int i = 0; i < 7; ++i)
    Text(expected, 1, 418 + 9 * i, std::string(79, static_cast<char>('a' + i)), colour::LightGrey);
  EXPECT_TRUE(SameRegion(screen, expected, 0, 0, 639, 479));
}

}  // namespace
}  // namespace kelmo::display
