#include "datafiles/CurveFile.h"

#include <algorithm>
#include <bit>

namespace kelmo::datafiles {

namespace {

void PutReal(CurveRecordBytes& bytes, std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i)
    bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

double GetReal(const CurveRecordBytes& bytes, std::size_t offset) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i)
    bits |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

}  // namespace

CurveRecordBytes EncodeCurveRecord(const CurveFileRecord& record) {
  CurveRecordBytes bytes{};
  bytes[0] = record.EndMark;
  bytes[1] = record.Valid;
  PutReal(bytes, 2, record.Abscissa);
  PutReal(bytes, 10, record.Drawdown);
  PutReal(bytes, 18, record.Discharge);
  return bytes;
}

CurveFileRecord DecodeCurveRecord(const CurveRecordBytes& bytes) {
  CurveFileRecord record;
  record.EndMark = bytes[0];
  record.Valid = bytes[1];
  record.Abscissa = GetReal(bytes, 2);
  record.Drawdown = GetReal(bytes, 10);
  record.Discharge = GetReal(bytes, 18);
  return record;
}

std::string CurveFileBytes(int count, const CurveTable& table, double dischRate,
                           double piezDist) {
  const int last = std::min(count, TableSize);
  std::string file;
  file.reserve(CurveRecordSize * static_cast<std::size_t>(std::max(last, 0) + 1));
  auto append = [&file](const CurveFileRecord& record) {
    const auto bytes = EncodeCurveRecord(record);
    file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  append({.EndMark = 0, .Valid = 1, .Abscissa = 0.1, .Drawdown = 1.0, .Discharge = piezDist});
  for (int i = 1; i <= last; ++i)
    append({.EndMark = 0, .Valid = 1, .Abscissa = table[i].Abscissa,
            .Drawdown = table[i].Drawdown, .Discharge = dischRate});
  return file;
}

}  // namespace kelmo::datafiles
