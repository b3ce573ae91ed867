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

// A message of the text phase, kept for the first graph screen too.
void Report(ModelState& state, platform::Console& console, const std::string& line) {
  console.WriteLine(line);
  state.StartupMessages.push_back(line);
}

}  // namespace

// The two fixed lines, then the line that gives the reason the file cannot be used.
void ReportBadDisplayFile(ModelState& state, platform::Console& console,
                          std::string_view reasonLine) {
  Report(state, console, "    File " + state.DisplayFileName + " not found or can't be read or");
  Report(state, console, " contains too few data.");
  if (!reasonLine.empty()) Report(state, console, std::string(reasonLine));
  console.Delay(2000);
  state.ShowObserved = false;
}

namespace {

bool AllSpaces(const std::string& name) {
  return name.find_first_not_of(' ') == std::string::npos;
}

// Why a display file could not be opened: a name that ends in spaces first, since it
// is most likely the reason.
std::string UnopenedReason(const std::string& name, platform::FileSystem& files) {
  if (AllSpaces(name) && !name.empty()) return "The name on line 16 is only spaces";
  if (!name.empty() && name.back() == ' ') return "The name on line 16 ends with spaces";
  switch (files.WhyUnreadable(name)) {
    case platform::ReadFailure::NotFound: return "Not found in this folder";
    case platform::ReadFailure::Directory: return "It is a folder, not a file";
    case platform::ReadFailure::NotRegular: return "It is not a regular file";
    case platform::ReadFailure::NotReadable: break;
  }
  return "It cannot be read";
}

std::string NoObservedPoints(const std::string& reason) {
  return "    " + reason + "; the graph shows no observed points.";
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
    ReportBadDisplayFile(state, console, NoObservedPoints(UnopenedReason(fileName, files)));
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
    ReportBadDisplayFile(state, console,
                         NoObservedPoints("Only " + std::to_string(file.Count) +
                                          " usable records, " +
                                          std::to_string(observations::MinimumObserved) +
                                          " are needed"));
    return DisplayFileOutcome::Done;
  }
  if (file.MoreThanTable) {
    Report(state, console, "   Only the first 200 observations are used.");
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
