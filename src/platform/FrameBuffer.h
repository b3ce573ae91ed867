#pragma once
// A 640 x 480 screen of palette indices (0 to 15) with the drawing operations of a
// BGI-style graphics library, written over plain memory. Everything drawn off the
// screen is clipped; no call can write outside the buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo::platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// A rectangle of pixels as GetImage stores it: its size, then its pixels row by row.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

class FrameBuffer {
 public:
  static constexpr std::uint8_t MaxColor = 15;

  FrameBuffer();

  // ClearDevice: every pixel becomes the background (0).
  void Clear();
  void SetColor(std::uint8_t colour);
  std::uint8_t Color() const { return Colour_; }
  std::uint8_t GetMaxColor() const { return MaxColor; }

  void PutPixel(int x, int y, std::uint8_t colour);
  // The colour at (x, y); 0 off the screen.
  std::uint8_t GetPixel(int x, int y) const;

  // A solid one-pixel line in the current colour, both end points drawn.
  void Line(int x1, int y1, int x2, int y2);

  // Text in the 8 x 8 font, current colour, top left corner of the first glyph at (x, y).
  // Only the set bits of a glyph are drawn; the pixels between them are left as they are.
  void OutTextXY(int x, int y, std::string_view text);

  // SetFillStyle and Bar: a solid rectangle, corners included, in the fill colour.
  // Only the solid and empty patterns are used; both fill with the given colour
  // (the empty pattern is always given the background colour).
  void SetFillStyle(int pattern, std::uint8_t colour);
  void Bar(int x1, int y1, int x2, int y2);

  // Bytes that GetImage needs for the rectangle: a 4-byte size heading and one byte a pixel.
  static std::size_t ImageSize(int x1, int y1, int x2, int y2);
  // Copies the rectangle (corners included); pixels off the screen read as 0.
  void GetImage(int x1, int y1, int x2, int y2, Image& image) const;
  // Puts an image back with its top left corner at (x, y), copy mode; clipped.
  void PutImage(int x, int y, const Image& image);

  const std::array<std::uint8_t, ScreenWidth * ScreenHeight>& Pixels() const { return Pixels_; }

 private:
  std::array<std::uint8_t, ScreenWidth * ScreenHeight> Pixels_{};
  std::uint8_t Colour_ = MaxColor;
  std::uint8_t FillColour_ = MaxColor;
};

}  // namespace kelmo::platform
