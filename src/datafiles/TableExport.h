#pragma once
// The curve table written to KelmoOut.csv and KelmoOut.txt: a heading and one
// "abscissa,drawdown" line per curve sample, CR LF line ends.

#include <string>

#include "model/CurvePoint.h"

namespace kelmo::datafiles {

// Heading "Time (days), Drawdown (m)" (or "Distance (m), Drawdown (m)"), then table
// slots 1 to count, each number fixed with 6 decimals in at least 12 characters.
// A count below 1 gives the heading alone; above the table size it stops at the table.
std::string TableText(int count, const model::CurveTable& table, bool distanceMode);

}  // namespace kelmo::datafiles
