#include "observations/CurveRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelmo::observations {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Slice(const std::string& file, std::size_t offset, std::size_t size) {
  return Bytes(file.begin() + offset, file.begin() + offset + size);
}

// binary64 bit patterns, little-endian: 0.1 = 3FB999999999999A, 1.0 = 3FF0000000000000,
// 20.0 = 4034000000000000.
const Bytes Real01 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};
const Bytes Real1 = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes Real20 = {0, 0, 0, 0, 0, 0, 0x34, 0x40};

TEST(CurveRecord, RecordFieldsSitAtTheirOffsetsLittleEndian) {
  const auto bytes = EncodeCurveRecord(
      {.EndMark = 0x12, .Valid = 0x34, .Abscissa = 0.1, .Drawdown = 1.0, .Discharge = 20.0});
  const std::string file(bytes.begin(), bytes.end());
  ASSERT_EQ(file.size(), 26u);
  EXPECT_EQ(Slice(file, 0, 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(Slice(file, 2, 8), Real01);
  EXPECT_EQ(Slice(file, 10, 8), Real1);
  EXPECT_EQ(Slice(file, 18, 8), Real20);
}

TEST(CurveRecord, DecodeGivesBackEveryBitThatWasEncoded) {
  const double values[] = {-0.0, std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           std::bit_cast<double>(std::uint64_t{0x7FF8000000000123})};
  for (double value : values) {
    SCOPED_TRACE(value);
    const CurveFileRecord record{
        .EndMark = 1, .Valid = 0, .Abscissa = value, .Drawdown = -value, .Discharge = value};
    const auto back = DecodeCurveRecord(EncodeCurveRecord(record));
    EXPECT_EQ(back.EndMark, 1);
    EXPECT_EQ(back.Valid, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.Abscissa), std::bit_cast<std::uint64_t>(value));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.Drawdown), std::bit_cast<std::uint64_t>(-value));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.Discharge), std::bit_cast<std::uint64_t>(value));
  }
}

}  // namespace
}  // namespace kelmo::observations
