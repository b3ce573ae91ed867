/*
 * Pins the byte layout and the length of what CurveFileBytes returns. One test fills a small
 * table, cuts the result into fields with Slice and compares them with hand-written byte patterns,
 * so the expected values do not come from the encoder being tested. The other checks sizes alone,
 * including zero and negative counts.
 */
#include "datafiles/CurveFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace kelmo::datafiles {
namespace {

using Bytes = std::vector<unsigned char>;

// The caller must keep offset + size within the file, as the iterators are not checked. Converting
// to unsigned char lets bytes above 0x7F match the patterns even where char is signed.
Bytes Slice(const std::string& file, std::size_t offset, std::size_t size) {
  return Bytes(file.begin() + offset, file.begin() + offset + size);
}

// binary64 bit patterns, little-endian: 0.1 = 3FB999999999999A, 1.0 = 3FF0000000000000,
// 20.0 = 4034000000000000, 200.0 = 4069000000000000, 0.5 = 3FE0000000000000,
// 1.25 = 3FF4000000000000, 2.0 = 4000000000000000, -3.0 = C008000000000000.
const Bytes Real01 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};
const Bytes Real1 = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes Real20 = {0, 0, 0, 0, 0, 0, 0x34, 0x40};
const Bytes Real200 = {0, 0, 0, 0, 0, 0, 0x69, 0x40};
const Bytes Real05 = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
const Bytes Real125 = {0, 0, 0, 0, 0, 0, 0xF4, 0x3F};
const Bytes Real2 = {0, 0, 0, 0, 0, 0, 0x00, 0x40};
const Bytes RealMinus3 = {0, 0, 0, 0, 0, 0, 0x08, 0xC0};

TEST(CurveFile, FileIsTheHeadingThenOneRecordPerSample) {
  // Samples start at index 1; table[0] stays zero and must not show up in the output.
  model::CurveTable table{};
  table[1] = {0.5, 1.25};
  table[2] = {2.0, -3.0};
  table[3] = {9, 9};  // beyond the count: not written
  const std::string file = CurveFileBytes(2, table, 200, 20);
  // A record is 2 + 3 * 8 = 26 bytes, and two samples plus the heading make 78. ASSERT stops the
  // test here on a wrong size, before Slice could read past the end.
  ASSERT_EQ(file.size(), 26u * 3);
  // Heading: 0 and 1 like a data record, then 0.1, 1.0 and r.
  EXPECT_EQ(Slice(file, 0, 2), (Bytes{0, 1}));
  EXPECT_EQ(Slice(file, 2, 8), Real01);
  EXPECT_EQ(Slice(file, 10, 8), Real1);
  EXPECT_EQ(Slice(file, 18, 8), Real20);
  // Data records carry Q.
  EXPECT_EQ(Slice(file, 26, 2), (Bytes{0, 1}));
  EXPECT_EQ(Slice(file, 28, 8), Real05);
  EXPECT_EQ(Slice(file, 36, 8), Real125);
  EXPECT_EQ(Slice(file, 44, 8), Real200);
  EXPECT_EQ(Slice(file, 52, 2), (Bytes{0, 1}));
  EXPECT_EQ(Slice(file, 54, 8), Real2);
  EXPECT_EQ(Slice(file, 62, 8), RealMinus3);
  EXPECT_EQ(Slice(file, 70, 8), Real200);
}

TEST(CurveFile, LengthIs26TimesCountPlusOne) {
  model::CurveTable table{};
  struct Case {
    int Count;
    std::size_t Length;
  };
  // A negative count yields the heading alone, like zero, and for 32767 the table size sets the
  // expected length.
  const Case Cases[] = {
      {0, 26}, {-3, 26}, {75, 26 * 76}, {100, 26 * 101}, {32767, 26 * (model::TableSize + 1)}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Count);
    EXPECT_EQ(CurveFileBytes(c.Count, table, 200, 20).size(), c.Length);
  }
}

}  // namespace
}  // namespace kelmo::datafiles
