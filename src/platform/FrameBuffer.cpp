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
  long left = x;
  for (const char ch : text) {
    if (left >= ScreenWidth) break;
    const auto& glyph = Font8x8[static_cast<unsigned char>(ch)];
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (glyph[row] & (0x80 >> column))
          PutPixel(static_cast<int>(left + column), y + row, Colour_);
    left += 8;
  }
}

void FrameBuffer::SetFillStyle(int /*pattern*/, std::uint8_t colour) {
  FillColour_ = colour & MaxColor;
}

void FrameBuffer::Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), ScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Pixels_[y * ScreenWidth + x] = FillColour_;
}

std::size_t FrameBuffer::ImageSize(int x1, int y1, int x2, int y2) {
  const long width = std::labs(static_cast<long>(x2) - x1) + 1;
  const long height = std::labs(static_cast<long>(y2) - y1) + 1;
  return 4 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void FrameBuffer::GetImage(int x1, int y1, int x2, int y2, Image& image) const {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  image.Width = std::abs(x2 - x1) + 1;
  image.Height = std::abs(y2 - y1) + 1;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  for (int row = 0; row < image.Height; ++row)
    for (int column = 0; column < image.Width; ++column)
      image.Pixels[row * image.Width + column] = GetPixel(left + column, top + row);
}

void FrameBuffer::PutImage(int x, int y, const Image& image) {
  if (image.Pixels.size() < static_cast<std::size_t>(image.Width) * image.Height) return;
  for (int row = 0; row < image.Height; ++row)
    for (int column = 0; column < image.Width; ++column)
      PutPixel(x + column, y + row, image.Pixels[row * image.Width + column]);
}

}  // namespace kelmo::platform
