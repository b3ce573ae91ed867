// The fit keys through kelmo-headless, each case in a folder of its own: a display file
// of synthetic drawdowns of known parameters, keys 8, 9 and U, and what key 7 leaves in
// KelmoFit.csv; the band read back from the PNG files.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/CurveFile.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "platform/FrameBuffer.h"
#include "platform/ImageFiles.h"
#include "solutions/Drawdown.h"

namespace {

namespace fs = std::filesystem;
namespace slot = kelmo::model::slot;
using kelmo::imagefiles::PngFile;
using kelmo::imagefiles::ReadPng;
using kelmo::model::ParamSet;

// Q 200 m3/day, r 20 m: the parameters the observations come from.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Theis, semilog, time, Trans 120 and Storage 5e-4 (a factor 2 from the truth), the
// display file observed.ctd.
std::string ParameterFile() {
  return "Theis\r\nSemilog\r\nTime\r\n120\r\n0.0005\r\n200\r\n20\r\n50\r\n100\r\n100\r\n100\r\n"
         "10\r\n0.000694444\r\n1\r\n75\r\nobserved.ctd\r\n";
}

// 35 drawdowns of params at r = 20 m on a log-even grid from 1e-3 to 10 days, each
// moved by offset(i), as a display file.
template <typename Offset>
std::string DisplayFile(const ParamSet& params, Offset offset) {
  kelmo::model::CurveTable table{};
  constexpr int Count = 35;
  for (int i = 0; i < Count; ++i) {
    const double t = 1e-3 * std::pow(1e4, i / (Count - 1.0));
    table[i + 1] = {t, kelmo::solutions::ComputeDrawdown(kelmo::model::Theis, params, 20.0, t) +
                           offset(i)};
  }
  return kelmo::datafiles::CurveFileBytes(Count, table, 200.0, 20.0);
}

class ProgramRun {
 public:
  ProgramRun() {
    static int serial = 0;
    Folder = fs::temp_directory_path() /
             ("kelmo-fit-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  PngFile Shot(const std::string& name) const { return ReadPng((Folder / name).string()); }
  std::string File(const std::string& name) const { return ReadAll(Folder / name); }

  fs::path Folder;
};

// Whether the text stands at (x, y) in the colour given, glyph cells included.
::testing::AssertionResult TextAt(const PngFile& png, int x, int y, const std::string& text,
                                  std::uint8_t colour) {
  if (png.Indices.size() != 640u * 480u) return ::testing::AssertionFailure() << "no picture";
  kelmo::platform::FrameBuffer expected;
  expected.SetColor(colour);
  expected.OutTextXY(x, y, text);
  for (int row = y; row < y + 8; ++row)
    for (int column = x; column < x + 8 * static_cast<int>(text.size()) && column < 640; ++column)
      if (png.Indices[row * 640 + column] != expected.GetPixel(column, row))
        return ::testing::AssertionFailure()
               << "'" << text << "' at (" << x << ", " << y << "): pixel (" << column << ", "
               << row << ") is " << int(png.Indices[row * 640 + column]) << ", expected "
               << int(expected.GetPixel(column, row));
  return ::testing::AssertionSuccess();
}

struct Row {
  std::string Quantity, Value, StandardError, Unit;
};

// The rows of a fit table after its header; every line must end in CR LF and hold four
// fields.
std::vector<Row> Rows(const std::string& table, std::string& header) {
  std::vector<Row> rows;
  std::istringstream lines(table);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      header = line;
      first = false;
      continue;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    EXPECT_EQ(fields.size(), 4u) << line;
    fields.resize(4);
    rows.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return rows;
}

// A value written with 17 significant digits: it reads back and prints the same.
double Real(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << "'" << text << "'";
  char again[40];
  std::snprintf(again, sizeof again, "%.17g", v);
  EXPECT_EQ(text, again);
  return v;
}

TEST(FitProgram, KeyEightFitsTheObservationsAndKeySevenWritesTheFitTable) {
  ProgramRun run;
  run.Write("KelmoIn.txt", ParameterFile());
  run.Write("observed.ctd", DisplayFile(Truth, [](int) { return 0.0; }));
  ASSERT_EQ(run.Keys("n 8 shot:fit.png 7 Esc"), 0);

  std::string header;
  const std::vector<Row> rows = Rows(run.File("KelmoFit.csv"), header);
  EXPECT_EQ(header, "quantity,value,standard_error,unit");
  ASSERT_EQ(rows.size(), 8u);
  const char* Quantities[] = {"Trans", "Storage", "DischRate", "PiezDist",
                              "solution", "rmse", "points", "ssr"};
  const char* Units[] = {"m2/day", "-", "m3/day", "m", "", "m", "-", "m2"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Quantities[i]);
    EXPECT_EQ(rows[i].Quantity, Quantities[i]);
    EXPECT_EQ(rows[i].Unit, Units[i]);
  }
  EXPECT_NEAR(Real(rows[0].Value), Truth[slot::Trans], 1e-6 * Truth[slot::Trans]);
  EXPECT_NEAR(Real(rows[1].Value), Truth[slot::Storage], 1e-6 * Truth[slot::Storage]);
  // Noise-free data: standard errors, and tiny ones.
  EXPECT_LT(Real(rows[0].StandardError), 1e-6 * Truth[slot::Trans]);
  EXPECT_LT(Real(rows[1].StandardError), 1e-6 * Truth[slot::Storage]);
  EXPECT_EQ(rows[2].Value, "200");
  EXPECT_EQ(rows[2].StandardError, "");
  EXPECT_EQ(rows[3].Value, "20");
  EXPECT_EQ(rows[4].Value, "Theis");
  EXPECT_LT(Real(rows[5].Value), 1e-8);
  EXPECT_EQ(rows[6].Value, "35");
  EXPECT_LT(Real(rows[7].Value), 1e-14);

  // The band after the fit: what the key did, then the fitted values.
  const PngFile shot = run.Shot("fit.png");
  ASSERT_TRUE(shot.Ok);
  using kelmo::display::BandRowY;
  EXPECT_TRUE(TextAt(shot, 1, BandRowY(0), "Fitted; U goes back to the values before the fit",
                     kelmo::display::colour::LightGrey));
  EXPECT_TRUE(TextAt(shot, 1, BandRowY(1), "Trans = 60 +- ", kelmo::display::colour::LightGrey));
  // And the menu bar shows the fitted transmissivity.
  EXPECT_TRUE(TextAt(shot, 1, 332, "Trans=    60", kelmo::display::colour::LightRed));
}

TEST(FitProgram, HeldParameterKeepsItsValueAndUndoGivesBackTheStart) {
  struct Case {
    const char* Keys;
    const char* Trans;    // the Trans row's value, or "" for a fitted one
    const char* TransSe;  // "" or "fitted": a number
    const char* StorageSe;
  };
  const Case Cases[] = {
      {"n Right 9 8 7 Esc", "", "fitted", "held"},
      {"n 8 U 7 Esc", "120", "", ""},
      {"n 8 u Right 9 7 Esc", "120", "", "held"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Keys);
    ProgramRun run;
    run.Write("KelmoIn.txt", ParameterFile());
    run.Write("observed.ctd", DisplayFile(Truth, [](int) { return 0.0; }));
    ASSERT_EQ(run.Keys(c.Keys), 0);
    std::string header;
    const std::vector<Row> rows = Rows(run.File("KelmoFit.csv"), header);
    ASSERT_GE(rows.size(), 2u);
    // The start value of Storage, exactly, whether held through the fit or given back.
    EXPECT_EQ(rows[1].Value, "0.00050000000000000001");
    EXPECT_EQ(rows[1].StandardError, c.StorageSe);
    if (*c.Trans) {
      EXPECT_EQ(rows[0].Value, c.Trans);
    } else {
      // Storage held a factor 2 off: Trans moves away from its start.
      EXPECT_NE(Real(rows[0].Value), 120.0);
    }
    if (std::string(c.TransSe) == "fitted")
      EXPECT_GT(Real(rows[0].StandardError), 0.0);
    else
      EXPECT_EQ(rows[0].StandardError, c.TransSe);
  }
}

// Observations 10 mm above and below the start curve in turn: the band shows an RMSE of
// exactly 10 mm over the 35 points, and the fit table says the same.
TEST(FitProgram, BandShowsTheMisfitOfTheCurveOnScreen) {
  ParamSet start = Truth;
  start[slot::Trans] = 120;
  start[slot::Storage] = 5e-4;
  ProgramRun run;
  run.Write("KelmoIn.txt", ParameterFile());
  run.Write("observed.ctd", DisplayFile(start, [](int i) { return i % 2 ? -0.01 : 0.01; }));
  ASSERT_EQ(run.Keys("n shot:start.png 7 Esc"), 0);
  const PngFile shot = run.Shot("start.png");
  ASSERT_TRUE(shot.Ok);
  EXPECT_TRUE(TextAt(shot, 1, kelmo::display::BandRowY(0), "RMSE 0.01 m, n = 35",
                     kelmo::display::colour::LightGrey));
  // Nothing else in the band.
  for (int y = kelmo::display::BandRowY(1); y <= kelmo::display::BandBottom; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(shot.Indices[y * 640 + x], 0) << x << ", " << y;

  std::string header;
  const std::vector<Row> rows = Rows(run.File("KelmoFit.csv"), header);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].Value, "120");
  EXPECT_EQ(rows[0].StandardError, "");  // no fit
  EXPECT_EQ(rows[5].Quantity, "rmse");
  EXPECT_NEAR(Real(rows[5].Value), 0.01, 1e-12);
  EXPECT_EQ(rows[6].Value, "35");
  EXPECT_NEAR(Real(rows[7].Value), 35 * 1e-4, 1e-12);
}

// Without observed points key 7 writes the four files only, and key 8 says why it
// cannot fit.
TEST(FitProgram, WithoutObservedPointsThereIsNoFitTable) {
  ProgramRun run;
  ASSERT_EQ(run.Keys("8 shot:refused.png 7 Esc"), 0);
  EXPECT_FALSE(fs::exists(run.Folder / "KelmoFit.csv"));
  EXPECT_TRUE(fs::exists(run.Folder / "KelmoOut.CTN"));
  EXPECT_TRUE(TextAt(run.Shot("refused.png"), 1, kelmo::display::BandRowY(0),
                     "Fit needs observed points: none are shown",
                     kelmo::display::colour::LightGrey));
}

}  // namespace
