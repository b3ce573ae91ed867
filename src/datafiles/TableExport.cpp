#include "datafiles/TableExport.h"

#include <algorithm>

#include "platform/FixedPoint.h"

namespace kelmo::datafiles {

std::string TableText(int count, const model::CurveTable& table, bool distanceMode) {
  std::string text =
      distanceMode ? "Distance (m), Drawdown (m)\r\n" : "Time (days), Drawdown (m)\r\n";
  const int last = std::min(count, model::TableSize);
  for (int i = 1; i <= last; ++i) {
    text += platform::FormatFixed(table[i].Abscissa, 6, 12);
    text += ',';
    text += platform::FormatFixed(table[i].Drawdown, 6, 12);
    text += "\r\n";
  }
  return text;
}

}  // namespace kelmo::datafiles
