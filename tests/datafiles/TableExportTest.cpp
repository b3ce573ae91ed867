#include "datafiles/TableExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo::datafiles {
namespace {

model::CurveTable TableOf(std::initializer_list<model::CurvePoint> points) {
  model::CurveTable table{};
  int slot = 1;
  for (const auto& point : points) table[slot++] = point;
  return table;
}

TEST(TableExport, LinesAreTwelveWideSixDecimalsWithCrLf) {
  // A negative zero (from a negative discharge) is a zero, written without a sign.
  const auto table = TableOf({{0.000694444, 0.0}, {1.5, 2.25}, {50, -0.5}, {60, -0.0}});
  EXPECT_EQ(TableText(4, table, false),
            "Time (days), Drawdown (m)\r\n"
            "    0.000694,    0.000000\r\n"
            "    1.500000,    2.250000\r\n"
            "   50.000000,   -0.500000\r\n"
            "   60.000000,    0.000000\r\n");
}

TEST(TableExport, DistanceCurveHasItsOwnHeading) {
  const auto table = TableOf({{1, 3.125}});
  EXPECT_EQ(TableText(1, table, true),
            "Distance (m), Drawdown (m)\r\n"
            "    1.000000,    3.125000\r\n");
}

TEST(TableExport, LargeValuesWidenTheFieldInsteadOfLosingDigits) {
  const auto table = TableOf({{123456.5, 1234567.25}, {-99999.5, 12345678901.0}});
  EXPECT_EQ(TableText(2, table, false),
            "Time (days), Drawdown (m)\r\n"
            "123456.500000,1234567.250000\r\n"
            "-99999.500000,12345678901.000000\r\n");
}

TEST(TableExport, CountBelowOneGivesTheHeadingAlone) {
  const auto table = TableOf({{1, 1}});
  for (int count : {0, -1, -32768}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(TableText(count, table, false), "Time (days), Drawdown (m)\r\n");
  }
}

TEST(TableExport, CountBeyondTheTableStopsAtItsLastSlot) {
  model::CurveTable table{};
  for (int i = 1; i <= model::TableSize; ++i) table[i] = {double(i), 0};
  EXPECT_EQ(TableText(32767, table, false), TableText(model::TableSize, table, false));
}

TEST(TableExport, NoDrawdownIsWrittenAsNaNInTheField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto table = TableOf({{2, nan}, {3, -nan}, {inf, -inf}});
  EXPECT_EQ(TableText(3, table, false),
            "Time (days), Drawdown (m)\r\n"
            "    2.000000,         NaN\r\n"
            "    3.000000,         NaN\r\n"
            "         Inf,        -Inf\r\n");
}

}  // namespace
}  // namespace kelmo::datafiles
