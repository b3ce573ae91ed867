#include "observations/CurveRecord.h"

#include <bit>

namespace kelmo::observations {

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

}  // namespace kelmo::observations
