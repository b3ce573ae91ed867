// Observed data from text files through the whole program (kelmo-headless), each case in
// a folder of its own: the screen it shows, read back from its PNG files, and what it
// writes to the console.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/Band.h"
#include "display/Layout.h"
#include "observations/DisplayFileBytes.h"
#include "platform/FrameBuffer.h"
#include "platform/ImageFiles.h"

namespace {

namespace fs = std::filesystem;
using kelmo::imagefiles::PngFile;
using kelmo::imagefiles::ReadPng;
using namespace kelmo::display;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The default model's parameter file, with Q = 100, r = 5 and the data file on line 16.
std::string ParameterFile(const std::string& dataFile) {
  const std::vector<std::string> lines = {"Theis", "Semilog", "Time", "60", "0.05", "100", "5",
                                          "50", "10", "100", "100", "10", "0.000694444", "1",
                                          "75", dataFile};
  std::string file;
  for (const auto& line : lines) file += line + "\r\n";
  return file;
}

class ProgramRun {
 public:
  ProgramRun() {
    static int serial = 0;
    Folder = fs::temp_directory_path() /
             ("kelmo-textdata-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~ProgramRun() {
    std::error_code ignored;
    if (!::testing::Test::HasFailure()) fs::remove_all(Folder, ignored);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Folder / name, std::ios::binary) << bytes;
  }
  int Keys(const std::string& script) {
    Write("keys.txt", script);
    const std::string command = "cd '" + Folder.string() + "' && timeout -s KILL 120 '" +
                                KELMO_HEADLESS_PATH + "' --keys-file keys.txt" +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    Stdout = ReadAll(Folder / "stdout.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  PngFile Shot(const std::string& name) const { return ReadPng((Folder / name).string()); }
  std::string File(const std::string& name) const { return ReadAll(Folder / name); }

  fs::path Folder;
  std::string Stdout;
};

std::uint8_t At(const PngFile& png, int x, int y) { return png.Indices[y * 640 + x]; }

bool TextAt(const PngFile& png, int x, int y, const std::string& text, std::uint8_t colour) {
  kelmo::platform::FrameBuffer expected;
  expected.SetColor(colour);
  expected.OutTextXY(x, y, text);
  for (int row = y; row < y + 8; ++row)
    for (int column = x; column < x + 8 * static_cast<int>(text.size()) && column < 640; ++column)
      if (At(png, column, row) != expected.GetPixel(column, row)) return false;
  return true;
}

// Whether a row of the band below the key legend holds the line, in light grey.
bool InBand(const PngFile& png, const std::string& line) {
  for (int row = 0; row < BandRows; ++row)
    if (TextAt(png, BandTextX, BandRowY(row), line, colour::LightGrey)) return true;
  return false;
}

int Differing(const PngFile& a, const PngFile& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.Indices.size() && i < b.Indices.size(); ++i)
    count += a.Indices[i] != b.Indices[i];
  return count;
}

int CountColour(const PngFile& png, std::uint8_t colour) {
  int count = 0;
  for (auto index : png.Indices) count += index == colour;
  return count;
}

// 20 observations, some left of and above the frame of the default model, in a display
// file and in a CSV file with the same numbers, the same Q and the same r.
TEST(TextDataProgram, TextAndDisplayFileOfTheSameDataShowTheSameScreen) {
  std::vector<kelmo::test::Rec> records;
  std::string csv = "# Q = 788 m3/d\r\n# r = 30 m\r\ntime (d),drawdown (m)\r\n";
  for (int i = 1; i <= 20; ++i) {
    const double t = 0.0005 * i * i, s = 0.15 * i;
    records.push_back({t, s, 788});
    char row[80];
    std::snprintf(row, sizeof row, "%.17g,%.17g\r\n", t, s);
    csv += row;
  }
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    ProgramRun display, text;
    display.Write("obs.ctd", kelmo::test::DisplayFile(30, records));
    display.Write("KelmoIn.txt", ParameterFile("obs.ctd"));
    text.Write("obs.csv", csv);
    text.Write("KelmoIn.txt", ParameterFile("obs.csv"));
    const std::string keys = std::string(answer) + " shot:graph.png Up shot:up.png Esc";
    ASSERT_EQ(display.Keys(keys), 0) << display.Stdout;
    ASSERT_EQ(text.Keys(keys), 0) << text.Stdout;
    EXPECT_NE(text.Stdout.find("   About to read display file obs.csv.  Should Q and R\n"),
              std::string::npos)
        << text.Stdout;
    for (const char* shot : {"graph.png", "up.png"}) {
      SCOPED_TRACE(shot);
      const PngFile a = display.Shot(shot), b = text.Shot(shot);
      ASSERT_TRUE(a.Ok && b.Ok);
      EXPECT_GT(CountColour(a, colour::LightBlue), 20 * 9);
      EXPECT_EQ(Differing(a, b), 0);
    }
    const PngFile graph = text.Shot("graph.png");
    EXPECT_TRUE(TextAt(graph, 321, 332, *answer == 'y' ? "DischRate=   788" : "DischRate=   100",
                       colour::Cyan));
  }
}

// The reader's lines are written in the text phase and shown in the band until the
// first key.
TEST(TextDataProgram, ReaderMessagesInTheTextPhaseAndInTheBand) {
  std::string csv = "time,drawdown\n";
  for (int i = 1; i <= 300; ++i) {
    csv += i == 4 ? std::string("x,0.1\n")
                  : std::to_string(i) + "e-3," + std::to_string(0.001 * i) + "\n";
  }
  ProgramRun run;
  run.Write("obs.txt", csv);
  run.Write("KelmoIn.txt", ParameterFile("obs.txt"));
  ASSERT_EQ(run.Keys("shot:first.png 1 shot:after.png Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("                         Kelmo\n\n"
                            "   line 5: 'x' is not a number\n"
                            "   read 299 observations, showing 200\n"),
            std::string::npos)
      << run.Stdout;
  EXPECT_EQ(run.Stdout.find("(y/n)?"), std::string::npos) << "no Q or r: no question";
  const PngFile first = run.Shot("first.png"), after = run.Shot("after.png");
  ASSERT_TRUE(first.Ok && after.Ok);
  EXPECT_TRUE(InBand(first, "line 5: 'x' is not a number"));
  EXPECT_TRUE(InBand(first, "read 299 observations, showing 200"));
  EXPECT_FALSE(InBand(after, "line 5: 'x' is not a number"));
  EXPECT_FALSE(InBand(after, "read 299 observations, showing 200"));
}

TEST(TextDataProgram, TooFewRowsGiveTheDisplayFileMessageAndTheReason) {
  ProgramRun run;
  run.Write("obs.txt", "# Q = 788 m3/d\ntime,drawdown\n0.01,0.1\n0.02,0.2\n0.03,0.3\n");
  run.Write("KelmoIn.txt", ParameterFile("obs.txt"));
  ASSERT_EQ(run.Keys("shot:graph.png Esc"), 0) << run.Stdout;
  EXPECT_NE(run.Stdout.find("    File obs.txt not found or can't be read or\n"
                            " contains too few data.\n"
                            "   only 3 usable rows (8 needed)\n"),
            std::string::npos)
      << run.Stdout;
  const PngFile graph = run.Shot("graph.png");
  ASSERT_TRUE(graph.Ok);
  EXPECT_EQ(CountColour(graph, colour::LightBlue), 0);
  EXPECT_TRUE(TextAt(graph, 321, 332, "DischRate=   100", colour::Cyan));
}

// The table that key 7 writes is observed data: read back, it gives the screen that its
// curve file gives (with the parameter file's Q and R kept).
TEST(TextDataProgram, TheCurveTableReadsBackAsTheCurveFileDoes) {
  ProgramRun save;
  ASSERT_EQ(save.Keys("7 Esc"), 0);
  ProgramRun curveFile;
  curveFile.Write("saved.ctd", save.File("KelmoOut.CTD"));
  curveFile.Write("KelmoIn.txt", ParameterFile("saved.ctd"));
  ASSERT_EQ(curveFile.Keys("n shot:graph.png Esc"), 0);
  const PngFile expected = curveFile.Shot("graph.png");
  ASSERT_TRUE(expected.Ok);
  for (const char* table : {"KelmoOut.csv", "KelmoOut.txt"}) {
    SCOPED_TRACE(table);
    ProgramRun read;
    read.Write(table, save.File(table));
    read.Write("KelmoIn.txt", ParameterFile(table));
    ASSERT_EQ(read.Keys("shot:graph.png Esc"), 0) << read.Stdout;
    EXPECT_EQ(read.Stdout.find("(y/n)?"), std::string::npos);
    const PngFile graph = read.Shot("graph.png");
    ASSERT_TRUE(graph.Ok);
    EXPECT_GT(CountColour(graph, colour::LightBlue), 0);
    EXPECT_EQ(Differing(graph, expected), 0);
  }
}

}  // namespace
