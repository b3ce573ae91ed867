#pragma once
// The binary curve file KelmoOut.CTD: a heading record and one record per curve point,
// in the record layout of observations/CurveRecord.h, so that it reads back as a
// display file.

#include <string>

#include "model/CurvePoint.h"

namespace kelmo::datafiles {

// The heading record (Abscissa 0.1, Drawdown 1.0, Discharge = piezDist) and one data
// record per table slot 1 to count with Discharge = dischRate: 26 x (count + 1) bytes.
// The heading's two leading bytes are 0 and 1, as in a data record. A count below 1
// gives the heading alone; above the table size it stops at the table.
std::string CurveFileBytes(int count, const model::CurveTable& table, double dischRate,
                           double piezDist);

}  // namespace kelmo::datafiles
