#include "platform/PngWriter.h"

#include <png.h>

#include <vector>

#include "platform/Palette.h"

namespace kelmo::platform {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Encodes into memory, so that a libpng error (a longjmp back here) leaves no open file
// and no C++ object half built behind it: everything that owns memory is made before
// the setjmp and outlives it.
bool EncodeInto(std::vector<png_bytep>& rows, std::string& out) {
  png_color colours[Palette.size()];
  for (std::size_t i = 0; i < Palette.size(); ++i)
    colours[i] = png_color{Palette[i].R, Palette[i].G, Palette[i].B};

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, static_cast<int>(Palette.size()));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const FrameBuffer& frame) {
  std::vector<png_bytep> rows(ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y)
    rows[y] = const_cast<png_bytep>(frame.Pixels().data() + y * ScreenWidth);
  std::string bytes;
  if (!EncodeInto(rows, bytes)) return std::nullopt;
  return bytes;
}

bool WritePng(FileSystem& files, const std::string& path, const FrameBuffer& frame) {
  const std::optional<std::string> bytes = EncodePng(frame);
  return bytes && files.ReplaceFile(path, *bytes);
}

bool WritePng(const std::string& path, const FrameBuffer& frame) {
  return WritePng(RealFileSystem(), path, frame);
}

}  // namespace kelmo::platform
