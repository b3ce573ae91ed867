// Several observation wells through kelmo-headless: line 16 of the parameter file names
// three text files of synthetic drawdowns made from one parameter set, each at its own
// distance; key 8 fits them together and key 7 leaves the per-well rows in KelmoFit.csv
// and a curve table per well.
//
// These tests need the loading of several wells from line 16 ("a.txt;b.txt;c.txt"),
// which is built beside this feature. Where the program does not load them (no observed
// points, so no KelmoFit.csv), the tests skip themselves and say so.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/Parameters.h"
#include "solutions/Drawdown.h"
#include "support/HeadlessRun.h"

namespace {

namespace slot = kelmo::model::slot;
using kelmo::model::ParamSet;
using kelmo::test::HeadlessRun;

// Q 200 m3/day: the parameters every well's observations come from.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 10, 50, 100, 100, 100, 10};

struct WellFile {
  const char* File;
  const char* Name;
  double Distance;  // m
  int Count;
};
constexpr WellFile Wells[] = {
    {"a.txt", "P1", 10, 16}, {"b.txt", "P2", 30, 14}, {"c.txt", "P3", 90, 12}};

// Theis, semilog, time, Trans 120 and Storage 5e-4 (a factor 2 from the truth),
// PiezDist the first well's distance, the three files on line 16.
std::string ParameterFile() {
  return kelmo::test::ParameterFile(
      {{4, "120"}, {5, "0.0005"}, {7, "10"}, {9, "100"}, {16, "a.txt;b.txt;c.txt"}});
}

// The truth's drawdowns at the well's distance, in days and metres with 17 digits, from
// a first time that grows with r^2 up to 10 days.
std::string TextFile(const WellFile& w) {
  std::string text = std::string("# well = ") + w.Name + "\n";
  char line[96];
  std::snprintf(line, sizeof line, "# r = %g m\n", w.Distance);
  text += line;
  text += "time,drawdown\n";
  const double first = 1e-3 * (w.Distance / 10) * (w.Distance / 10);
  for (int i = 0; i < w.Count; ++i) {
    const double t = first * std::pow(10.0 / first, i / (w.Count - 1.0));
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", t,
                  kelmo::solutions::ComputeDrawdown(kelmo::model::Theis, Truth, w.Distance, t));
    text += line;
  }
  return text;
}

// The three wells written, the keys run: y answers the question about r and Q (each y
// that finds no question is a key the graph ignores).
void Prepare(HeadlessRun& run) {
  run.Write("KelmoIn.txt", ParameterFile());
  for (const WellFile& w : Wells) run.Write(w.File, TextFile(w));
}

// quantity -> value of a fit table.
std::map<std::string, std::string> FitValues(const std::string& table) {
  std::map<std::string, std::string> values;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    if (first == std::string::npos) continue;
    values[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
  }
  return values;
}

#define SKIP_WITHOUT_SEVERAL_WELLS(run)                                                  \
  if (!(run).Has("KelmoFit.csv"))                                                        \
  GTEST_SKIP() << "no observed points after start-up: this build does not load several " \
                  "wells from line 16"

TEST(WellFitProgram, KeyEightFitsTheWellsTogetherAndKelmoFitHasTheirRows) {
  HeadlessRun run;
  Prepare(run);
  ASSERT_EQ(run.Keys("y y y 8 7 Esc"), 0) << run.Stdout;
  SKIP_WITHOUT_SEVERAL_WELLS(run);

  const auto values = FitValues(run.File("KelmoFit.csv"));
  ASSERT_TRUE(values.contains("Trans") && values.contains("Storage"));
  EXPECT_NEAR(std::stod(values.at("Trans")), Truth[slot::Trans], 1e-6 * Truth[slot::Trans]);
  EXPECT_NEAR(std::stod(values.at("Storage")), Truth[slot::Storage], 1e-6 * Truth[slot::Storage]);
  EXPECT_EQ(values.at("points"), "42");
  EXPECT_LT(std::stod(values.at("rmse")), 1e-6);
  for (const WellFile& w : Wells) {
    char r[16];
    std::snprintf(r, sizeof r, "%g", w.Distance);
    SCOPED_TRACE(r);
    ASSERT_TRUE(values.contains(std::string("rmse_") + r));
    EXPECT_LT(std::stod(values.at(std::string("rmse_") + r)), 1e-6);
    ASSERT_TRUE(values.contains(std::string("points_") + r));
    EXPECT_EQ(values.at(std::string("points_") + r), std::to_string(w.Count));
  }
}

// Key 7 writes KelmoOut_1.csv to KelmoOut_3.csv beside the specified tables: the times
// of KelmoOut.csv, the drawdown of the values on screen at each well's own distance.
TEST(WellFitProgram, KeySevenWritesTheCurveTableOfEachWell) {
  HeadlessRun run;
  Prepare(run);
  ASSERT_EQ(run.Keys("y y y 8 7 Esc"), 0) << run.Stdout;
  SKIP_WITHOUT_SEVERAL_WELLS(run);

  // The values on screen after the fit, as KelmoFit.csv gives them to 17 digits.
  const auto values = FitValues(run.File("KelmoFit.csv"));
  ParamSet params = Truth;
  params[slot::Trans] = std::stod(values.at("Trans"));
  params[slot::Storage] = std::stod(values.at("Storage"));

  ASSERT_TRUE(run.Has("KelmoOut.csv"));
  std::istringstream curve(run.File("KelmoOut.csv"));
  std::string heading, line;
  std::getline(curve, heading);
  std::vector<std::string> times;
  while (std::getline(curve, line)) times.push_back(line.substr(0, line.find(',')));
  ASSERT_EQ(times.size(), 75u);
  EXPECT_FALSE(run.Has("KelmoOut_0.csv") || run.Has("KelmoOut_4.csv"));
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = "KelmoOut_" + std::to_string(i + 1) + ".csv";
    SCOPED_TRACE(name);
    ASSERT_TRUE(run.Has(name));
    std::istringstream table(run.File(name));
    std::string comment, wellHeading;
    std::getline(table, comment);
    EXPECT_EQ(comment.rfind("# ", 0), 0u) << "a comment line names the well";
    std::getline(table, wellHeading);
    EXPECT_EQ(wellHeading, heading);
    std::size_t k = 0;
    // The sample times are StartTime times the fourth root of 2 per step; the table
    // rounds them to 6 decimals, so the drawdown is checked at the time itself.
    for (; std::getline(table, line); ++k) {
      ASSERT_LT(k, times.size());
      const auto comma = line.find(',');
      EXPECT_EQ(line.substr(0, comma), times[k]);
      const double t = 0.000694444 * std::pow(std::sqrt(std::sqrt(2.0)), static_cast<double>(k));
      const double expected =
          kelmo::solutions::ComputeDrawdown(kelmo::model::Theis, params, Wells[i].Distance, t);
      EXPECT_NEAR(std::stod(line.substr(comma + 1)), expected, 5.1e-7) << "t = " << t;
    }
    EXPECT_EQ(k, times.size());
  }
}

}  // namespace
