#pragma once
// The screens a graph run shows as it waits for each key, and the band below the key
// legend as the layout fixes it: seven rows of text from (1, 418), 9 pixels apart.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/Fakes.h"
#include "display/ScreenTestSupport.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control::test {

// Records the frame at every key read of the graphics keyboard; the scan code of an
// extended key is the same key and is not recorded again.
class ScreenRecorder {
 public:
  explicit ScreenRecorder(FakePlatform& p) : P_(p) {
    P_.Screen.KeyScript.OnRead = [this] {
      if (!scanCodeNext_) Screens.push_back(P_.Frame);
      const auto& bytes = P_.Screen.KeyScript.Bytes;
      scanCodeNext_ = !scanCodeNext_ && !bytes.empty() && bytes.front() == 0;
    };
  }
  std::vector<platform::FrameBuffer> Screens;

 private:
  FakePlatform& P_;
  bool scanCodeNext_ = false;
};

constexpr int BandTopRow = 417;
constexpr int LastScreenRow = 479;

// The band holding these lines (text, colour) and nothing else.
inline platform::FrameBuffer ExpectedBand(
    const std::vector<std::pair<std::string, std::uint8_t>>& lines) {
  platform::FrameBuffer band;
  for (std::size_t row = 0; row < lines.size(); ++row)
    display::test::Text(band, 1, 418 + 9 * static_cast<int>(row), lines[row].first,
                        lines[row].second);
  return band;
}

inline ::testing::AssertionResult BandShows(
    const platform::FrameBuffer& screen,
    const std::vector<std::pair<std::string, std::uint8_t>>& lines) {
  return display::test::SameRegion(screen, ExpectedBand(lines), 0, BandTopRow, 639, LastScreenRow);
}

// The band's first lines are these; the lines after them (the misfit, say) are not asked.
inline ::testing::AssertionResult BandBegins(
    const platform::FrameBuffer& screen,
    const std::vector<std::pair<std::string, std::uint8_t>>& lines) {
  return display::test::SameRegion(screen, ExpectedBand(lines), 0, BandTopRow, 639,
                                   418 + 9 * static_cast<int>(lines.size()) - 1);
}

// The band with nothing else to show: the hint row of the added keys.
inline const std::vector<std::pair<std::string, std::uint8_t>> HintBand = {
    {"H help  8 fit  M rank  D derivative  W well  0 figures", 7}};

// Rows 0 to 416, the screen above the band.
inline ::testing::AssertionResult SameAboveBand(const platform::FrameBuffer& a,
                                                const platform::FrameBuffer& b) {
  return display::test::SameRegion(a, b, 0, 0, 639, BandTopRow - 1);
}

// The default model written out, as KelmoIn.txt holds it: no start-up message.
inline std::string DefaultParameterFile() {
  return "Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n200\r\n20\r\n50\r\n10\r\n100\r\n100\r\n10\r\n"
         "0.000694444\r\n1\r\n75\r\n\r\n";
}

}  // namespace kelmo::control::test
