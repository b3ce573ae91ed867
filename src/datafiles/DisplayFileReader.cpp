#include "datafiles/DisplayFileReader.h"

#include <cmath>
#include <istream>
#include <memory>
#include <optional>

#include "datafiles/CurveFile.h"

namespace kelmo::datafiles {

namespace {

using namespace model;

// Fewer accepted records than this are too few to show beside a type curve.
constexpr int MinimumObserved = 8;
// A discharge smaller than this in size is a stopped pump.
constexpr double ZeroDischarge = 1e-11;

void ReportBadDisplayFile(const std::string& fileName, bool& show,
                          platform::Console& console) {
  console.WriteLine("    File " + fileName + " not found or can't be read or");
  console.WriteLine(" contains too few data.");
  console.Delay(2000);
  show = false;
}

// The next whole record, or nullopt at the end of the stream (a partial record at the
// end counts as no record) or on a read error.
std::optional<CurveFileRecord> ReadRecord(std::istream& in) {
  CurveRecordBytes bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return DecodeCurveRecord(bytes);
}

bool AllSpaces(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

ReadOutcome ReadDisplayFile(const std::string& fileName, std::int16_t& count,
                            ObservedSet& points, bool& show, ParamSet& params,
                            platform::Console& console, platform::Keyboard& keys,
                            platform::FileSystem& files) {
  console.ClrScr();
  console.TextColor(3);
  console.TextBackground(0);
  console.WriteLine("                         Kelmo");
  console.WriteLine();

  // A name of spaces names no file the user meant, even where the system allows one.
  std::unique_ptr<std::istream> in;
  if (!AllSpaces(fileName)) in = files.OpenForReading(fileName);
  if (!in) {
    ReportBadDisplayFile(fileName, show, console);
    return ReadOutcome::Done;
  }

  console.WriteLine("   About to read display file " + fileName + ".  Should Q and R");
  console.WriteLine(" values from this file take precedence over those in KelmoIn.txt?");
  console.Write(" (y/n)? ");
  const auto key = keys.ReadKey();
  if (!key) return ReadOutcome::KeysExhausted;
  if (*key == 0 && !keys.ReadKey()) return ReadOutcome::KeysExhausted;  // its scan code
  const bool useFileQR = *key == 'y' || *key == 'Y';

  // A file too short for its heading holds no data and fails on the count below.
  const auto heading = ReadRecord(*in);
  ObservedSet accepted{};
  double firstDischarge = 0;
  int n = 0;
  bool moreThanTable = false;
  while (heading) {
    auto record = ReadRecord(*in);
    if (!record) break;
    // NaN is not exactly 0, so a NaN time is accepted like any other nonzero one.
    if (record->Abscissa == 0) continue;
    if (std::fabs(record->Discharge) < ZeroDischarge) record->Discharge = 0;
    if (record->Valid == 0 || record->EndMark == 1 || (n >= 1 && record->Discharge == 0))
      break;
    if (n == TableSize) {
      moreThanTable = true;
      break;
    }
    ++n;
    accepted[n] = {record->Abscissa, record->Drawdown};
    if (n == 1) firstDischarge = record->Discharge;
  }
  in.reset();

  count = static_cast<std::int16_t>(n);
  if (n < MinimumObserved) {
    ReportBadDisplayFile(fileName, show, console);
    return ReadOutcome::Done;
  }
  if (moreThanTable) {
    console.WriteLine("   Only the first 200 observations are used.");
    console.Delay(2000);
  }
  if (useFileQR) {
    params[slot::PiezDist] = heading->Discharge;
    params[slot::DischRate] = firstDischarge;
  }
  for (int i = 1; i <= n; ++i) points[i] = accepted[i];
  params[slot::LastObserved] = points[n].Abscissa;
  return ReadOutcome::Done;
}

}  // namespace kelmo::datafiles
