#pragma once
// kelmo-headless run in a folder of its own: the test writes KelmoIn.txt and data files
// there, runs a key script, and reads back the console, the files written and the
// shot: pictures. Also the checks of those pictures at the positions the layout fixes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/Band.h"
#include "display/Layout.h"
#include "platform/FrameBuffer.h"
#include "platform/ImageFiles.h"

namespace kelmo::test {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The default model's parameter file (Theis, semilog, time, T 60 m2/d, S 0.05, Q 200
// m3/d, r 20 m, 75 samples, no data file), each given line (1 to 16) replaced; lines end
// in CR LF.
inline std::string ParameterFile(const std::vector<std::pair<int, std::string>>& changes = {}) {
  std::vector<std::string> lines = {"Theis",       "Semilog", "Time", "60",  "0.05", "200",
                                    "20",          "50",      "10",   "100", "100",  "10",
                                    "0.000694444", "1",       "75",   ""};
  for (const auto& [line, text] : changes) lines.at(line - 1) = text;
  std::string file;
  for (const auto& line : lines) file += line + "\r\n";
  return file;
}

// A fresh folder under the temporary directory, named after the running test; left in
// place when the test failed, for a person to look into.
class HeadlessRun {
 public:
  HeadlessRun() {
    static int serial = 0;
    std::string name = "kelmo";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + test->test_suite_name() + "." + test->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    Folder = std::filesystem::temp_directory_path() /
             (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  ~HeadlessRun() {
    std::error_code ignored;
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(Folder, ignored);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Folder / name, std::ios::binary) << bytes;
  }
  // Runs the program on this key script with the options given, keeps what it wrote to
  // stdout and stderr, and returns its exit code (-1 when it did not exit by itself).
  int Keys(const std::string& script, const std::string& options = "") {
    Write("keys.txt", script);
    const std::string command = "cd '" + Folder.string() + "' && timeout -s KILL 120 '" +
                                KELMO_HEADLESS_PATH + "' --keys-file keys.txt " + options +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    Stdout = ReadAll(Folder / "stdout.txt");
    Stderr = ReadAll(Folder / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  imagefiles::PngFile Shot(const std::string& name) const {
    return imagefiles::ReadPng((Folder / name).string());
  }
  std::string File(const std::string& name) const { return ReadAll(Folder / name); }
  bool Has(const std::string& name) const { return std::filesystem::exists(Folder / name); }

  std::filesystem::path Folder;
  std::string Stdout, Stderr;
};

// --- The pictures: 640 x 480 palette indices ------------------------------------------

constexpr int ShotWidth = platform::ScreenWidth, ShotHeight = platform::ScreenHeight;

// No palette index: what At gives off the picture, so that no colour matches there.
constexpr std::uint8_t NoPixel = 0xFF;

inline std::uint8_t At(const imagefiles::PngFile& png, int x, int y) {
  if (x < 0 || y < 0 || x >= ShotWidth || y >= ShotHeight) return NoPixel;
  const std::size_t i = static_cast<std::size_t>(y) * ShotWidth + static_cast<std::size_t>(x);
  return i < png.Indices.size() ? png.Indices[i] : NoPixel;
}

// Whether the text stands at (x, y) in the colour given: every pixel of the glyph cells
// is the text's colour where the font sets a bit, and black elsewhere.
inline ::testing::AssertionResult TextAt(const imagefiles::PngFile& png, int x, int y,
                                         const std::string& text, std::uint8_t colour) {
  if (png.Indices.size() != static_cast<std::size_t>(ShotWidth) * ShotHeight)
    return ::testing::AssertionFailure() << "no picture";
  platform::FrameBuffer expected;
  expected.SetColor(colour);
  expected.OutTextXY(x, y, text);
  for (int row = y; row < y + 8; ++row)
    for (int column = x; column < x + 8 * static_cast<int>(text.size()) && column < ShotWidth;
         ++column)
      if (At(png, column, row) != expected.GetPixel(column, row))
        return ::testing::AssertionFailure()
               << "'" << text << "' at (" << x << ", " << y << "): pixel (" << column << ", " << row
               << ") is " << int(At(png, column, row)) << ", expected "
               << int(expected.GetPixel(column, row));
  return ::testing::AssertionSuccess();
}

// The line at the start of some row of the band: other lines (the misfit of the
// observations, a key's message, the well legend) may stand above it.
inline ::testing::AssertionResult InBand(const imagefiles::PngFile& png, const std::string& text,
                                         std::uint8_t colour = display::colour::LightGrey) {
  for (int row = 0; row < display::BandRows; ++row)
    if (TextAt(png, display::BandTextX, display::BandRowY(row), text, colour))
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << text << "' in no row of the band";
}

// Pixels of the colour in rows 0 to endRow - 1.
inline int CountColour(const imagefiles::PngFile& png, std::uint8_t colour,
                       int endRow = ShotHeight) {
  int count = 0;
  for (int y = 0; y < endRow; ++y)
    for (int x = 0; x < ShotWidth; ++x) count += At(png, x, y) == colour;
  return count;
}

// Pixels that differ between the pictures in rows 0 to endRow - 1; a pixel missing from
// either picture counts as differing.
inline int Differing(const imagefiles::PngFile& a, const imagefiles::PngFile& b,
                     int endRow = ShotHeight) {
  int count = 0;
  for (int y = 0; y < endRow; ++y)
    for (int x = 0; x < ShotWidth; ++x) {
      const std::uint8_t pa = At(a, x, y), pb = At(b, x, y);
      count += pa == NoPixel || pb == NoPixel || pa != pb;
    }
  return count;
}

}  // namespace kelmo::test
