// A written PNG read back with libpng: a true paletted 640 x 480 file whose palette is
// the standard one and whose pixels are the frame buffer's indices, written through the
// file-system seam as every output file is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ImageFiles.h"
#include "platform/PngWriter.h"
#include "support/FakePlatform.h"

namespace kelmo::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    Folder = fs::temp_directory_path() /
             ("kelmo-png-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }
  void Clear() const {
    for (const auto& entry : fs::directory_iterator(Folder)) fs::remove_all(entry.path());
  }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  // The names in the folder, links and folders included.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) names.insert(entry.path().filename());
    return names;
  }
  fs::path Folder;
};

// A frame with every colour in row 0 and two more pixels far apart.
FrameBuffer TestFrame() {
  FrameBuffer frame;
  for (int c = 0; c < 16; ++c) frame.PutPixel(c, 0, static_cast<std::uint8_t>(c));
  frame.PutPixel(639, 479, 12);
  frame.PutPixel(320, 240, 9);
  return frame;
}

bool SamePixels(const imagefiles::PngFile& png, const FrameBuffer& frame) {
  return png.Ok && png.Indices.size() == frame.Pixels().size() &&
         std::equal(png.Indices.begin(), png.Indices.end(), frame.Pixels().begin());
}

imagefiles::PngFile DecodeBytes(const std::string& bytes) {
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (file == nullptr) return {};
  imagefiles::PngFile png = imagefiles::ReadPngFrom(file);
  std::fclose(file);
  return png;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PngWriter, PaletteAndIndicesReadBackExactly) {
  const std::string path = Path("frame.png");
  const FrameBuffer frame = TestFrame();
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
    EXPECT_EQ(std::uint32_t{entry.red} << 16 | std::uint32_t{entry.green} << 8 | entry.blue,
              Expected[c]);
    EXPECT_EQ(png.Indices[c], c);
  }
  EXPECT_EQ(png.Indices[479 * 640 + 639], 12);
  EXPECT_EQ(png.Indices[240 * 640 + 320], 9);
  EXPECT_EQ(png.Indices[100 * 640 + 100], 0);
  EXPECT_TRUE(SamePixels(png, frame));
  // The temporary file is gone once the picture is in place.
  EXPECT_EQ(Entries(), std::set<std::string>{"frame.png"});

  // A folder that does not exist: false, and nothing left behind, here or there.
  EXPECT_FALSE(WritePng(Path("missing/frame.png"), frame));
  EXPECT_EQ(Entries(), std::set<std::string>{"frame.png"});
  // A folder standing where the picture would go: false, the folder empty and kept.
  fs::create_directory(Folder / "taken.png");
  EXPECT_FALSE(WritePng(Path("taken.png"), frame));
  EXPECT_TRUE(fs::is_empty(Folder / "taken.png"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"frame.png", "taken.png"}));
}

// The picture goes through the same seam as the data files: one ReplaceFile of the
// whole file, and a failure there is the writer's failure.
TEST_F(PngWriter, WritesThroughTheFileSystemSeam) {
  const FrameBuffer frame = TestFrame();
  kelmo::test::FakeFileSystem files;
  ASSERT_TRUE(WritePng(files, "shot.png", frame));
  EXPECT_EQ(files.Written, std::vector<std::string>{"shot.png"});
  EXPECT_TRUE(SamePixels(DecodeBytes(files.Files["shot.png"]), frame));
  const std::optional<std::string> encoded = EncodePng(frame);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*encoded, files.Files["shot.png"]);

  files.Failing = {"refused.png"};
  EXPECT_FALSE(WritePng(files, "refused.png", frame));
  EXPECT_FALSE(files.Files.contains("refused.png"));
}

// A symbolic link under the picture's name is replaced by the picture; what it pointed
// to stays exactly as it was.
TEST_F(PngWriter, ALinkIsReplacedAndItsTargetKept) {
  struct Case {
    const char* Name;
    const char* Target;  // what the link points to
    enum { File, Folder, Nothing } Kind;
  };
  const Case Cases[] = {
      {"a link to a file", "target.png", Case::File},
      {"a link to a folder", "target", Case::Folder},
      {"a dangling link", "nowhere.png", Case::Nothing},
  };
  const FrameBuffer frame = TestFrame();
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    Clear();
    if (c.Kind == Case::File) std::ofstream(Path(c.Target), std::ios::binary) << "older picture";
    if (c.Kind == Case::Folder) fs::create_directory(Folder / c.Target);
    fs::create_symlink(c.Target, Folder / "shot.png");

    EXPECT_TRUE(WritePng(Path("shot.png"), frame));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder / "shot.png")));
    EXPECT_TRUE(SamePixels(imagefiles::ReadPng(Path("shot.png")), frame));
    switch (c.Kind) {
      case Case::File:
        EXPECT_EQ(ReadAll(Path(c.Target)), "older picture");
        EXPECT_EQ(Entries(), (std::set<std::string>{"shot.png", c.Target}));
        break;
      case Case::Folder:
        EXPECT_TRUE(fs::is_empty(Folder / c.Target));
        EXPECT_EQ(Entries(), (std::set<std::string>{"shot.png", c.Target}));
        break;
      case Case::Nothing:
        EXPECT_FALSE(fs::exists(fs::symlink_status(Folder / c.Target)));
        EXPECT_EQ(Entries(), std::set<std::string>{"shot.png"});
        break;
    }
  }
}

}  // namespace
}  // namespace kelmo::platform
