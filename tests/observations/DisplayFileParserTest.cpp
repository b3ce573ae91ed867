#include "observations/DisplayFileParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "observations/DisplayFileBytes.h"

namespace kelmo::observations {
namespace {

using test::DisplayFile;
using test::Rec;
using test::Series;

TEST(DisplayFileParser, HeadingDistanceFirstDischargeAndStatus) {
  auto with = [](std::vector<Rec> records, int index, Rec changed) {
    records[index - 1] = changed;
    return records;
  };
  struct Case {
    const char* Rule;
    std::string Bytes;
    int Count;
    DisplayFileStatus Status;
    double HeadingDistance;
    double FirstDischarge;
    bool MoreThanTable = false;
  };
  const Case Cases[] = {
      {"ten records", DisplayFile(42, Series(10, 175)), 10, DisplayFileStatus::Accepted, 42, 175},
      {"eight are enough", DisplayFile(20, Series(8)), 8, DisplayFileStatus::Accepted, 20, 200},
      {"seven are too few, but counted", DisplayFile(20, Series(7)), 7,
       DisplayFileStatus::TooFewRecords, 20, 200},
      {"the first accepted record gives Q, after a skipped zero time",
       DisplayFile(20, with(Series(10), 1, {0.0, 1, 99})), 9, DisplayFileStatus::Accepted, 20, 200},
      {"a tiny first discharge is zero", DisplayFile(20, with(Series(10), 1, {0.01, 0.1, 5e-12})),
       10, DisplayFileStatus::Accepted, 20, 0},
      {"250 records keep 200", DisplayFile(30, Series(250)), 200, DisplayFileStatus::Accepted, 30,
       200, true},
      {"exactly 200 records", DisplayFile(30, Series(200)), 200, DisplayFileStatus::Accepted, 30,
       200},
      {"no heading", DisplayFile(20, Series(10)).substr(0, 25), 0, DisplayFileStatus::TooFewRecords,
       0, 0},
      {"no bytes", "", 0, DisplayFileStatus::TooFewRecords, 0, 0},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Rule);
    const DisplayFileContents file = ParseDisplayFile(c.Bytes);
    EXPECT_EQ(file.Count, c.Count);
    EXPECT_EQ(file.Status, c.Status);
    EXPECT_EQ(file.HeadingDistance, c.HeadingDistance);
    EXPECT_EQ(file.FirstDischarge, c.FirstDischarge);
    EXPECT_EQ(file.MoreThanTable, c.MoreThanTable);
  }
}

TEST(DisplayFileParser, PointsInRecordOrderFromSlotOne) {
  auto records = Series(12);
  records[4].Time = 0;                                         // skipped
  records[6].Time = std::numeric_limits<double>::quiet_NaN();  // not zero: kept
  const DisplayFileContents file = ParseDisplayFile(DisplayFile(20, records));
  ASSERT_EQ(file.Count, 11);
  EXPECT_EQ(file.Points[0].Abscissa, 0);
  EXPECT_EQ(file.Points[4].Abscissa, 0.01 * 4);
  EXPECT_EQ(file.Points[5].Abscissa, 0.01 * 6);
  EXPECT_EQ(file.Points[5].Drawdown, 0.1 * 6);
  EXPECT_TRUE(std::isnan(file.Points[6].Abscissa));
  EXPECT_EQ(file.Points[11].Abscissa, 0.01 * 12);
  EXPECT_EQ(file.Points[12].Abscissa, 0) << "nothing beyond the count";
}

}  // namespace
}  // namespace kelmo::observations
