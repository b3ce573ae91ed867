#pragma once
// Readers for the tests: a paletted PNG read with libpng as it stands in the file (no
// transforms, so palette and indices come back exactly), and an X window dump (xwd).

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::imagefiles {

struct PngFile {
  bool Ok = false;
  png_uint_32 Width = 0, Height = 0;
  int BitDepth = 0, ColourType = 0;
  std::vector<png_color> Palette;
  std::vector<std::uint8_t> Indices;  // one byte a pixel, row by row (8-bit files only)
};

// Reads from an open file; libpng's errors jump back to here.
inline PngFile ReadPngFrom(std::FILE* file) {
  PngFile out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngFile{};
  }
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  out.Width = png_get_image_width(png, info);
  out.Height = png_get_image_height(png, info);
  out.BitDepth = png_get_bit_depth(png, info);
  out.ColourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) != 0) out.Palette.assign(palette, palette + count);
  if (out.BitDepth == 8 && out.ColourType == PNG_COLOR_TYPE_PALETTE) {
    png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < out.Height; ++y)
      out.Indices.insert(out.Indices.end(), rows[y], rows[y] + out.Width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  out.Ok = true;
  return out;
}

inline PngFile ReadPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return PngFile{};
  PngFile out = ReadPngFrom(file);
  std::fclose(file);
  return out;
}

// An xwd dump of a 24- or 32-bit TrueColor window: its size and 0xRRGGBB per pixel.
struct WindowDump {
  bool Ok = false;
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint32_t> Rgb;
};

inline WindowDump ReadXwd(const std::string& path) {
  WindowDump out;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 100) return out;
  // The header is 25 big-endian 32-bit fields (X11 XWDFileHeader, version 7).
  const auto field = [&](int i) {
    const unsigned char* p = &bytes[4 * i];
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                      byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                      redMask = field(14), greenMask = field(15), blueMask = field(16),
                      colours = field(19);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return out;  // ZPixmap only
  const std::size_t start = headerSize + 12 * static_cast<std::size_t>(colours);
  if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return out;
  const auto shiftOf = [](std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
    return shift;
  };
  const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  out.Width = width;
  out.Height = height;
  out.Rgb.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[start + y * bytesPerLine + x * bytesPerPixel];
      std::uint32_t value = 0;
      for (int b = 0; b < bytesPerPixel; ++b)
        value |= std::uint32_t{p[b]}
                 << (8 * (byteOrder == 0 ? b : bytesPerPixel - 1 - b));  // 0: LSB first
      const std::uint32_t r = (value & redMask) >> shiftOf(redMask),
                          g = (value & greenMask) >> shiftOf(greenMask),
                          b = (value & blueMask) >> shiftOf(blueMask);
      out.Rgb[y * width + x] = r << 16 | g << 8 | b;
    }
  out.Ok = true;
  return out;
}

}  // namespace kelmo::imagefiles
