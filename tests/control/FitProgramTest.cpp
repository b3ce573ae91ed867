// The fit keys through kelmo-headless, each case in a folder of its own: a display file
// of synthetic drawdowns of known parameters, keys 8, 9 and U, and what key 7 leaves in
// KelmoFit.csv; the band read back from the PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/CurveFile.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "solutions/Drawdown.h"
#include "support/HeadlessRun.h"

namespace {

namespace slot = kelmo::model::slot;
using kelmo::imagefiles::PngFile;
using kelmo::model::ParamSet;
using kelmo::test::HeadlessRun;
using kelmo::test::TextAt;

// Q 200 m3/day, r 20 m: the parameters the observations come from.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};

// Theis, semilog, time, Trans 120 and Storage 5e-4 (a factor 2 from the truth), the
// display file observed.ctd.
std::string ParameterFile() {
  return kelmo::test::ParameterFile({{4, "120"}, {5, "0.0005"}, {9, "100"}, {16, "observed.ctd"}});
}

// 35 drawdowns of params at r = 20 m on a log-even grid from 1e-3 to 10 days, each
// moved by offset(i), as a display file.
template <typename Offset>
std::string DisplayFile(const ParamSet& params, Offset offset) {
  kelmo::model::CurveTable table{};
  constexpr int Count = 35;
  for (int i = 0; i < Count; ++i) {
    const double t = 1e-3 * std::pow(1e4, i / (Count - 1.0));
    table[i + 1] = {
        t, kelmo::solutions::ComputeDrawdown(kelmo::model::Theis, params, 20.0, t) + offset(i)};
  }
  return kelmo::datafiles::CurveFileBytes(Count, table, 200.0, 20.0);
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

// A value written as the shortest text that reads back: it reads back, and it has as many
// significant digits as the fewest with which printf's %.*g reads back to the same double.
double Real(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << "'" << text << "'";
  int fewest = 17;
  for (int digits = 1; digits < 17; ++digits) {
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, v);
    if (std::strtod(shorter, nullptr) == v) {
      fewest = digits;
      break;
    }
  }
  std::string mantissa = text.substr(0, text.find_first_of("eE"));
  std::erase_if(mantissa, [](char c) { return c < '0' || c > '9'; });
  mantissa.erase(0, std::min(mantissa.find_first_not_of('0'), mantissa.size()));
  mantissa.erase(mantissa.find_last_not_of('0') + 1);
  if (mantissa.empty()) mantissa = "0";
  EXPECT_EQ(static_cast<int>(mantissa.size()), fewest) << "'" << text << "'";
  return v;
}

TEST(FitProgram, KeyEightFitsTheObservationsAndKeySevenWritesTheFitTable) {
  HeadlessRun run;
  run.Write("KelmoIn.txt", ParameterFile());
  run.Write("observed.ctd", DisplayFile(Truth, [](int) { return 0.0; }));
  ASSERT_EQ(run.Keys("n 8 shot:fit.png 7 Esc"), 0);

  std::string header;
  const std::vector<Row> rows = Rows(run.File("KelmoFit.csv"), header);
  EXPECT_EQ(header, "quantity,value,standard_error,unit");
  // The rows of the model and its misfit, then what the fit adds for a report.
  const char* Quantities[] = {"Trans",
                              "Storage",
                              "DischRate",
                              "PiezDist",
                              "solution",
                              "rmse",
                              "points",
                              "ssr",
                              "Trans_ci95_low",
                              "Trans_ci95_high",
                              "Storage_ci95_low",
                              "Storage_ci95_high",
                              "corr_Trans_Storage",
                              "residual_mean",
                              "residual_largest",
                              "residual_largest_time",
                              "durbin_watson",
                              "aicc"};
  const char* Units[] = {"m2/day", "-", "m3/day", "m", "",  "m", "-",   "m2", "m2/day",
                         "m2/day", "-", "-",      "-", "m", "m", "day", "-",  "-"};
  ASSERT_EQ(rows.size(), std::size(Quantities));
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
  // About the fitted values, and narrow on noise-free data.
  for (const int i : {0, 1}) {
    SCOPED_TRACE(i);
    const double value = Real(rows[i].Value), low = Real(rows[8 + 2 * i].Value),
                 high = Real(rows[9 + 2 * i].Value);
    EXPECT_LT(low, value);
    EXPECT_GT(high, value);
    EXPECT_LT(high - low, 1e-5 * value);
  }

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
    HeadlessRun run;
    run.Write("KelmoIn.txt", ParameterFile());
    run.Write("observed.ctd", DisplayFile(Truth, [](int) { return 0.0; }));
    ASSERT_EQ(run.Keys(c.Keys), 0);
    std::string header;
    const std::vector<Row> rows = Rows(run.File("KelmoFit.csv"), header);
    ASSERT_GE(rows.size(), 2u);
    // The start value of Storage, exactly, whether held through the fit or given back.
    EXPECT_EQ(Real(rows[1].Value), 0.0005);
    EXPECT_EQ(rows[1].StandardError, c.StorageSe);
    if (*c.Trans) {
      EXPECT_EQ(rows[0].Value, c.Trans);
    } else {
      // Storage held a factor 2 off: Trans moves away from its start.
      EXPECT_NE(Real(rows[0].Value), 120.0);
    }
    if (std::string(c.TransSe) == "fitted") EXPECT_GT(Real(rows[0].StandardError), 0.0);
    else EXPECT_EQ(rows[0].StandardError, c.TransSe);
  }
}

// Observations 10 mm above and below the start curve in turn: the band shows an RMSE of
// exactly 10 mm over the 35 points, and the fit table says the same.
TEST(FitProgram, BandShowsTheMisfitOfTheCurveOnScreen) {
  ParamSet start = Truth;
  start[slot::Trans] = 120;
  start[slot::Storage] = 5e-4;
  HeadlessRun run;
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
  HeadlessRun run;
  ASSERT_EQ(run.Keys("8 shot:refused.png 7 Esc"), 0);
  EXPECT_FALSE(run.Has("KelmoFit.csv"));
  EXPECT_TRUE(run.Has("KelmoOut.CTN"));
  EXPECT_TRUE(TextAt(run.Shot("refused.png"), 1, kelmo::display::BandRowY(0),
                     "Fit needs observed points: none are shown",
                     kelmo::display::colour::LightGrey));
}

}  // namespace
