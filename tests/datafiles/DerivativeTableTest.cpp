// The derivative table: its bytes on a small case, and the columns it computes read back
// against data and a model of known derivative.

#include "datafiles/DerivativeTable.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelmo::datafiles {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(DerivativeTable, ShortestDigitsEmptyFieldsAndCrLf) {
  // The shortest forms that read back are Python's repr of the same doubles: 1e-5, 0.1, 1/3
  // and 1e300 are not exact in binary, and each reads back to itself (checked below).
  const std::vector<fit::Observation> points = {{1e-5, 0.125}, {0.5, 1}, {1, 2},
                                                {2.5, 3},      {10, 4},  {20, 5}};
  const std::vector<std::optional<double>> observed = {std::nullopt, 0.1,  1.0 / 3,
                                                       -0.0,         -2.5, std::nullopt};
  const std::vector<double> model = {0.5, NaN, 1e300, 2, -Inf, 0.0};
  EXPECT_EQ(DerivativeTableText(points, observed, model),
            "time,observed_derivative,model_derivative\r\n"
            "1e-05,,0.5\r\n"
            "0.5,0.1,\r\n"
            "1,0.3333333333333333,1e+300\r\n"
            "2.5,0,2\r\n"
            "10,-2.5,\r\n"
            "20,,0\r\n");
  for (const char* field : {"1e-05", "0.1", "0.3333333333333333", "1e+300"}) {
    SCOPED_TRACE(field);
    const double read = std::strtod(field, nullptr);
    EXPECT_TRUE(read == 1e-5 || read == 0.1 || read == 1.0 / 3 || read == 1e300);
  }
}

TEST(DerivativeTable, ShortColumnsAndNoPoints) {
  EXPECT_EQ(DerivativeTableText({}, {}, {}), "time,observed_derivative,model_derivative\r\n");
  EXPECT_EQ(DerivativeTableText({{1, 2}, {NaN, 3}}, {0.25}, {}),
            "time,observed_derivative,model_derivative\r\n"
            "1,0.25,\r\n"
            ",,\r\n");
}

struct Row {
  double Time;
  std::optional<double> Observed, Model;
};

std::optional<double> Field(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// The rows of a table whose every line ends in CR LF.
std::vector<Row> ReadRows(const std::string& table) {
  std::vector<Row> rows;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // heading
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    const auto comma1 = line.find(','), comma2 = line.find(',', comma1 + 1);
    rows.push_back({*Field(line.substr(0, comma1)),
                    Field(line.substr(comma1 + 1, comma2 - comma1 - 1)),
                    Field(line.substr(comma2 + 1))});
  }
  return rows;
}

TEST(DerivativeTable, ColumnsOfDataAndModelOfKnownDerivative) {
  // Observations s = (ln t)^3 at ln t = -1, 0, 0.5, 1: with adjacent neighbours (spacing 0)
  // the three-point derivative is 3 X^2 + h1 h2, so 0.5 at t = 1 and 0.75 + 0.25 at
  // t = e^0.5. The model is Theis, T = 100, S = 1e-4, Q = 1000, r = 10: Q/(4 pi T) e^-u,
  // u = r^2 S/(4 T t).
  const double Pi = 3.14159265358979323846;
  const std::vector<double> X = {-1, 0, 0.5, 1};
  std::vector<fit::Observation> points;
  for (double x : X) points.push_back({std::exp(x), x * x * x});
  model::ParamSet p{};
  p[model::slot::Trans] = 100;
  p[model::slot::Storage] = 1e-4;
  p[model::slot::DischRate] = 1000;

  const auto rows = ReadRows(DerivativeTableText(points, model::Theis, p, 10, 0));
  ASSERT_EQ(rows.size(), points.size());
  const std::optional<double> expectedObserved[] = {std::nullopt, 0.5, 1.0, std::nullopt};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Time, points[i].Time);  // 17 digits read back exactly
    ASSERT_EQ(rows[i].Observed.has_value(), expectedObserved[i].has_value());
    if (expectedObserved[i]) {
      EXPECT_NEAR(*rows[i].Observed, *expectedObserved[i], 1e-12);
    }
    const double u = 10.0 * 10.0 * 1e-4 / (4 * 100 * points[i].Time);
    const double model = 1000 / (4 * Pi * 100) * std::exp(-u);
    ASSERT_TRUE(rows[i].Model.has_value());
    EXPECT_NEAR(*rows[i].Model, model, 1e-14 * model);
  }
}

}  // namespace
}  // namespace kelmo::datafiles
