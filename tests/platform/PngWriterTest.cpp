// A written PNG read back with libpng: a true paletted 640 x 480 file whose palette is
// the standard one and whose pixels are the frame buffer's indices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ImageFiles.h"
#include "platform/PngWriter.h"

namespace kelmo::platform {
namespace {

TEST(PngWriter, PaletteAndIndicesReadBackExactly) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kelmo-png-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "frame.png").string();

  FrameBuffer frame;
  for (int c = 0; c < 16; ++c) frame.PutPixel(c, 0, static_cast<std::uint8_t>(c));
  frame.PutPixel(639, 479, 12);
  frame.PutPixel(320, 240, 9);
  ASSERT_TRUE(WritePng(path, frame));

  const auto png = kelmo::imagefiles::ReadPng(path);
  ASSERT_TRUE(png.Ok);
  EXPECT_EQ(png.Width, 640u);
  EXPECT_EQ(png.Height, 480u);
  EXPECT_EQ(png.ColourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.BitDepth, 8);
  // The standard 16-colour palette, written out here as the layout gives it.
  const std::uint32_t Expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  ASSERT_EQ(png.Palette.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    const auto& entry = png.Palette[c];
    EXPECT_EQ(std::uint32_t{entry.red} << 16 | std::uint32_t{entry.green} << 8 | entry.blue, Expected[c]);
    EXPECT_EQ(png.Indices[c], c);
  }
  EXPECT_EQ(png.Indices[479 * 640 + 639], 12);
  EXPECT_EQ(png.Indices[240 * 640 + 320], 9);
  EXPECT_EQ(png.Indices[100 * 640 + 100], 0);

  // A folder that does not exist: false, and nothing left behind.
  EXPECT_FALSE(WritePng((folder / "missing" / "frame.png").string(), frame));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelmo::platform
