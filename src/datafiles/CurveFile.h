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
#include <string>

#include "datafiles/CurvePoint.h"

namespace kelmo::datafiles {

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

// The heading record (Abscissa 0.1, Drawdown 1.0, Discharge = piezDist) and one data
// record per table slot 1 to count with Discharge = dischRate: 26 x (count + 1) bytes.
// The heading's two leading bytes are 0 and 1, as in a data record. A count below 1
// gives the heading alone; above the table size it stops at the table.
std::string CurveFileBytes(int count, const CurveTable& table, double dischRate,
                           double piezDist);

}  // namespace kelmo::datafiles
