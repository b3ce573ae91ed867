#pragma once
// Display files built byte by byte, apart from the code under test.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::test {

struct Rec {
  double Time;
  double Drawdown;
  double Discharge = 200;
  std::uint8_t EndMark = 0;
  std::uint8_t Valid = 1;
};

inline void AppendReal(std::string& bytes, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

inline std::string RecordBytes(const Rec& rec) {
  std::string bytes;
  bytes += static_cast<char>(rec.EndMark);
  bytes += static_cast<char>(rec.Valid);
  AppendReal(bytes, rec.Time);
  AppendReal(bytes, rec.Drawdown);
  AppendReal(bytes, rec.Discharge);
  return bytes;
}

// The heading's leading bytes are deliberately odd: the reader must not look at them.
inline std::string DisplayFile(double piezDist, const std::vector<Rec>& records) {
  std::string file =
      RecordBytes({.Time = 7, .Drawdown = 7, .Discharge = piezDist, .EndMark = 1, .Valid = 0});
  for (const auto& rec : records) file += RecordBytes(rec);
  return file;
}

// n records at times 0.01, 0.02, ... with drawdowns 0.1, 0.2, ...
inline std::vector<Rec> Series(int n, double discharge = 200) {
  std::vector<Rec> records;
  for (int i = 1; i <= n; ++i) records.push_back({0.01 * i, 0.1 * i, discharge});
  return records;
}

}  // namespace kelmo::test
