#include "control/DisplayFile.h"

#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "control/ObservedData.h"
#include "control/Wells.h"
#include "observations/DisplayFileParser.h"
#include "observations/TextObservations.h"

namespace kelmo::control {

namespace {

namespace slot = model::slot;

}  // namespace

void ReportBadDisplayFile(ModelState& state, platform::Console& console,
                          std::string_view reason) {
  console.WriteLine("    File " + state.DisplayFileName + " not found or can't be read or");
  console.WriteLine(" contains too few data.");
  if (!reason.empty()) console.WriteLine(reason);
  console.Delay(2000);
  state.ShowObserved = false;
}

namespace {

bool AllSpaces(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

std::optional<bool> AskUseFileQR(platform::Console& console, platform::Keyboard& keys,
                                 const std::string& fileName) {
  console.WriteLine("   About to read display file " + fileName + ".  Should Q and R");
  console.WriteLine(" values from this file take precedence over those in KelmoIn.txt?");
  console.Write(" (y/n)? ");
  const auto key = keys.ReadKey();
  if (!key) return std::nullopt;
  if (*key == 0 && !keys.ReadKey()) return std::nullopt;  // its scan code
  return *key == 'y' || *key == 'Y';
}

DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files) {
  const std::string& fileName = state.DisplayFileName;
  console.ClrScr();
  console.TextColor(3);
  console.TextBackground(0);
  console.WriteLine("                         Kelmo");
  console.WriteLine();
  // Several files separated by ';' are several observation wells; one name is read as
  // before, as the list gives it.
  const std::vector<std::string> names = ObservationFileNames(fileName);
  if (names.size() > 1) return LoadWells(state, console, keys, files, names);
  if (names.size() == 1) state.DisplayFileName = names.front();

  // A name of spaces names no file the user meant, even where the system allows one.
  std::unique_ptr<std::istream> in;
  if (!AllSpaces(fileName)) in = files.OpenForReading(fileName);
  if (!in) {
    ReportBadDisplayFile(state, console);
    return DisplayFileOutcome::Done;
  }

  // A read error ends the bytes where it happens, as the end of the file would. The
  // bytes, not the name, tell a text file from a display file.
  const std::string bytes{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  in.reset();
  if (observations::LooksLikeText(bytes))
    return LoadTextObservations(state, console, keys, bytes);

  const std::optional<bool> useFileQR = AskUseFileQR(console, keys, fileName);
  if (!useFileQR) return DisplayFileOutcome::KeysExhausted;
  const observations::DisplayFileContents file = observations::ParseDisplayFile(bytes);

  state.ObservedCount = static_cast<std::int16_t>(file.Count);
  if (file.Status == observations::DisplayFileStatus::TooFewRecords) {
    ReportBadDisplayFile(state, console);
    return DisplayFileOutcome::Done;
  }
  if (file.MoreThanTable) {
    console.WriteLine("   Only the first 200 observations are used.");
    console.Delay(2000);
  }
  if (*useFileQR) {
    state.ParamSet[slot::PiezDist] = file.HeadingDistance;
    state.ParamSet[slot::DischRate] = file.FirstDischarge;
  }
  for (int i = 1; i <= file.Count; ++i) state.ObservedSet[i] = file.Points[i];
  state.ParamSet[slot::LastObserved] = state.ObservedSet[file.Count].Abscissa;
  return DisplayFileOutcome::Done;
}

}  // namespace kelmo::control
