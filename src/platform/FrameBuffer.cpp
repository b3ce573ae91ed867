#include "platform/FrameBuffer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Font8x8.h"

namespace kelmo::platform {

namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

}  // namespace

FrameBuffer::FrameBuffer() { Clear(); }

void FrameBuffer::Clear() { Pixels_.fill(0); }

void FrameBuffer::SetColor(std::uint8_t colour) { Colour_ = colour & MaxColor; }

void FrameBuffer::PutPixel(int x, int y, std::uint8_t colour) {
  if (OnScreen(x, y)) Pixels_[y * ScreenWidth + x] = colour & MaxColor;
}

std::uint8_t FrameBuffer::GetPixel(int x, int y) const {
  return OnScreen(x, y) ? Pixels_[y * ScreenWidth + x] : 0;
}

void FrameBuffer::Line(int x1, int y1, int x2, int y2) {
  // Bresenham over the whole line, clipping pixel by pixel: coordinates are 16-bit in
  // every caller, so a line has at most 65536 steps and the walk stays cheap.
  // Both ends beyond the same edge: nothing of it shows.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= ScreenWidth && x2 >= ScreenWidth) ||
      (y1 >= ScreenHeight && y2 >= ScreenHeight))
    return;
  long x = x1, y = y1;
  const long dx = std::labs(static_cast<long>(x2) - x1), sx = x1 < x2 ? 1 : -1;
  const long dy = -std::labs(static_cast<long>(y2) - y1), sy = y1 < y2 ? 1 : -1;
  long error = dx + dy;
  for (;;) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
      Pixels_[y * ScreenWidth + x] = Colour_;
    if (x == x2 && y == y2) break;
    const long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void FrameBuffer::OutTextXY(int x, int y, std::string_view text) {
  // Wholly above or below the screen: nothing to draw (and y + row cannot overflow).
  if (y <= -8 || y >= ScreenHeight) return;
  long left = x;
  for (const char ch : text) {
    if (left >= ScreenWidth) break;
    if (left > -8) {
      const auto& glyph = Font8x8[static_cast<unsigned char>(ch)];
      for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
          if (glyph[row] & (0x80 >> column))
            PutPixel(static_cast<int>(left + column), y + row, Colour_);
    }
    left += 8;
  }
}

void FrameBuffer::SetFillStyle(int /*pattern*/, std::uint8_t colour) {
  FillColour_ = colour & MaxColor;
}

void FrameBuffer::Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0),
            right = std::min(std::max(x1, x2), ScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0),
            bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Pixels_[y * ScreenWidth + x] = FillColour_;
}

std::size_t FrameBuffer::ImageSize(int x1, int y1, int x2, int y2) {
  const long width = std::labs(static_cast<long>(x2) - x1) + 1;
  const long height = std::labs(static_cast<long>(y2) - y1) + 1;
  return 4 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void FrameBuffer::GetImage(int x1, int y1, int x2, int y2, Image& image) const {
  const long left = std::min(x1, x2), top = std::min(y1, y2);
  const long width = std::labs(static_cast<long>(x2) - x1) + 1;
  const long height = std::labs(static_cast<long>(y2) - y1) + 1;
  // The screen holds 307200 pixels; a rectangle of more than 2^24 (only reached with
  // corners far off the screen) is refused as an empty image rather than allocated.
  if (width > (1L << 24) || height > (1L << 24) || width * height > (1L << 24)) {
    image = Image{};
    return;
  }
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
  image.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (long row = 0; row < height; ++row) {
    const long y = top + row;
    if (y < 0 || y >= ScreenHeight) continue;
    for (long column = 0; column < width; ++column) {
      const long x = left + column;
      if (x >= 0 && x < ScreenWidth)
        image.Pixels[row * width + column] = Pixels_[y * ScreenWidth + x];
    }
  }
}

void FrameBuffer::PutImage(int x, int y, const Image& image) {
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() <
          static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    return;
  // Clip the rectangle once, in long so that a corner far off the screen cannot overflow.
  const long firstColumn = std::max(0L, -static_cast<long>(x));
  const long lastColumn = std::min<long>(image.Width, static_cast<long>(ScreenWidth) - x);
  const long firstRow = std::max(0L, -static_cast<long>(y));
  const long lastRow = std::min<long>(image.Height, static_cast<long>(ScreenHeight) - y);
  for (long row = firstRow; row < lastRow; ++row)
    for (long column = firstColumn; column < lastColumn; ++column)
      Pixels_[(y + row) * ScreenWidth + (x + column)] =
          image.Pixels[row * image.Width + column] & MaxColor;
}

}  // namespace kelmo::platform
