#pragma once
// Several observation wells in one analysis: the files that line 16 of the parameter
// file names, separated by ';', read at start-up into one well each (or several for a
// text file with a well or distance column); the selected well, which key W moves on;
// and the wells' observations at the Time parameter, for drawdown against distance.
//
// With two or more wells, ModelState::Wells holds them all and the selected well is
// also what one well is for the rest of the program: its points in ObservedSet (slots 1
// to ObservedCount), its last time in slot LastObserved and its distance in PiezDist.
// While a well is selected PiezDist is its distance, which Up and Down may change; key W
// keeps the changed value in its entry before it moves on.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/DisplayFile.h"
#include "control/ModelState.h"
#include "model/Observation.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

namespace kelmo::observations {
struct ObservationFile;
}  // namespace kelmo::observations

namespace kelmo::control {

struct Settings;

// The selected well and one for each colour of colour::OtherWellColours.
constexpr std::size_t MostWells = 8;

// Line 16 as file names. Without a ';' it is one name exactly as written (trailing
// spaces included); with one, the names between the ';' with spaces around each
// trimmed, empty names left out.
std::vector<std::string> ObservationFileNames(const std::string& line);

// A well as its file gives it, before the start-up step's choices.
struct WellRead {
  std::string Name;
  std::optional<double> Distance;   // m; none when the file gives no usable r
  std::optional<double> DischRate;  // m3/day
  std::vector<model::Observation> Points;  // at most TableSize, in time order
};

struct WellsRead {
  std::vector<WellRead> Wells;        // in the order of the files and of their series
  std::vector<std::string> Messages;  // the lines to show, without indent
};

// Pure: what observations read of one file (ObservationFile.h) added to what has been
// read: one well per series, named after its well or else after the file, with the
// file's r when it is usable, its Q and its points. A file that cannot be used adds a
// message naming it and no well; the file's messages are added with its name in front.
void AddWellFile(std::string_view fileName, const observations::ObservationFile& file,
                 WellsRead& read);

// The start-up step for several files, after the display file's heading: reads each
// file with its settings, then goes on as UseWells.
DisplayFileOutcome LoadWells(ModelState& state, platform::Console& console,
                             platform::Keyboard& keys, platform::FileSystem& files,
                             const std::vector<std::string>& fileNames,
                             const Settings& settings);

// Keeps the first MostWells wells (a message says how many were left out), gives a well
// without r the parameter file's PiezDist (a message says so), writes the messages (a
// 2000 ms pause after them) and adds them to the start-up messages. Then one question,
// asked only when a file gives Q: whether the files' Q replaces the parameter file's
// (the first well's that gives one; a message when they differ). The distances are each
// well's own whatever the answer. Fills Wells (two or more) and selects the first well;
// with no well at all, reports the display file as unusable.
DisplayFileOutcome UseWells(ModelState& state, platform::Console& console,
                            platform::Keyboard& keys, WellsRead read);

// Makes well index the selected one: its points, last time and distance become
// ObservedSet, ObservedCount, slot LastObserved and PiezDist. Index within Wells.
void SelectWell(ModelState& state, int index);

// Key W: with two or more wells, keeps PiezDist as the selected well's distance, selects
// the next (after the last, the first) and returns true: the graph is then redrawn, as
// after keys 1 to 7. With fewer, a band line says there is nothing to choose, the graph
// stays as it is and the result is false.
bool SelectNextWell(ModelState& state);

// Whether the pass after this key finds the curve still on an unchanged frame, so that
// it must not plot it again: key W with fewer than two wells.
bool WellKeyLeftCurve(const ModelState& state, std::optional<KeyCode> lastKey);

// A distance or rate as the messages and the legend write it: at most three decimals,
// fewer for larger values, trailing zeros dropped ("30", "12.5", "0.25").
std::string ShortNumber(double value);

// The distance of well index: PiezDist for the selected well, its own for the others.
double WellDistance(const ModelState& state, int index);

// The colours of well index: light blue points and a light green curve for the selected
// well; the others, in order, one colour of OtherWellColours each for both.
std::uint8_t WellPointColour(const ModelState& state, int index);
std::uint8_t WellCurveColour(const ModelState& state, int index);

// Drawdown against distance: each well's observation at the time nearest the Time
// parameter (the earlier of two as near), placed at the well's distance. None with
// fewer than two wells; a well with no finite observation has none.
struct WellAtTime {
  int Well;
  double Distance;  // m
  double Time;      // days
  double Drawdown;  // m
};
std::vector<WellAtTime> WellsAtTime(const ModelState& state);

// After the ranges of the current scale are set, with two or more wells and observed
// points shown: widens them, as for the selected well's points, to every well's points
// (time mode) or to the wells' points at Time against their distances (distance mode).
void WidenToWells(ModelState& state);

}  // namespace kelmo::control
