#pragma once
// The 26-byte record of the binary curve file KelmoOut.CTD and of display files:
//   offset 0  EndMark   unsigned byte   (1 ends the data)
//   offset 1  Valid     unsigned byte   (0 ends the data)
//   offset 2  Abscissa  binary64, little-endian
//   offset 10 Drawdown  binary64, little-endian
//   offset 18 Discharge binary64, little-endian
// Records are encoded field by field, so the layout holds whatever the host's struct
// padding or byte order.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelmo::observations {

constexpr std::size_t CurveRecordSize = 26;
using CurveRecordBytes = std::array<unsigned char, CurveRecordSize>;

struct CurveFileRecord {
  std::uint8_t EndMark = 0;
  std::uint8_t Valid = 1;
  double Abscissa = 0;   // days
  double Drawdown = 0;   // metres
  double Discharge = 0;  // Q in m3/day; in the heading record r, the piezometer distance in m
};

CurveRecordBytes EncodeCurveRecord(const CurveFileRecord& record);
CurveFileRecord DecodeCurveRecord(const CurveRecordBytes& bytes);

}  // namespace kelmo::observations
