#include "datafiles/CurveFile.h"

#include <algorithm>

#include "observations/CurveRecord.h"

namespace kelmo::datafiles {

using model::TableSize;
using observations::CurveFileRecord;
using observations::CurveRecordSize;
using observations::EncodeCurveRecord;

std::string CurveFileBytes(int count, const model::CurveTable& table, double dischRate,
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
    append({.EndMark = 0,
            .Valid = 1,
            .Abscissa = table[i].Abscissa,
            .Drawdown = table[i].Drawdown,
            .Discharge = dischRate});
  return file;
}

}  // namespace kelmo::datafiles
