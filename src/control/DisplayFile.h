#pragma once
// The start-up step that reads the observation files named by the parameter file, with
// its messages and its one y/n question on Q and R. The reading itself belongs to
// observations (observations/ObservationFile.h); this step asks and applies the answer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/ModelState.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

namespace kelmo::control {

struct Settings;

enum class DisplayFileOutcome { Done, KeysExhausted };

// A line on the console for each observation file once reading them has taken longer
// than QuietMilliseconds, "Reading P3.csv (3 of 8) ...", so that a long start is seen to
// be going on. Reading is told before a file's bytes are fetched and again before they
// are parsed; a file is named once.
class ReadingProgress {
 public:
  static constexpr std::int64_t QuietMilliseconds = 500;

  ReadingProgress(platform::Console& console, platform::Clock& clock, std::size_t fileCount)
      : Console_(console), Clock_(clock), Start_(clock.Milliseconds()), Count_(fileCount) {}

  // index: the file's place in the list, from 0.
  void Reading(std::size_t index, std::string_view name);

 private:
  platform::Console& Console_;
  platform::Clock& Clock_;
  std::int64_t Start_;
  std::size_t Count_;
  std::optional<std::size_t> Named_;
};

// Reads state.DisplayFileName (several wells when it names several files: Wells.h) with
// the settings KelmoIn.txt gives each file, and sets Wells (one file of one well: a list
// of one) and ShowObserved; with the answer y or Y, DischRate and PiezDist from the file;
// and slot LastObserved to the time of the last observation. A display file is asked
// about before it is read, a text file only when it gives Q or r. A file that cannot be
// read or holds too few observations is reported on the console, with the reason, and
// leaves ShowObserved false and the wells as they were. Every message also goes to
// state.StartupMessages, for the first graph screen. A long read shows ReadingProgress
// lines, timed by clock.
DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files,
                                   const Settings& settings, platform::Clock& clock);
// The same on the system's steady clock.
DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files,
                                   const Settings& settings);
// The same with no settings.
DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files);

// A y/n question: the lines, then " (y/n)? " and one key, without echo and without
// Enter (an extended key is consumed whole). True for y or Y; nullopt when no key comes.
std::optional<bool> AskYesNo(platform::Console& console, platform::Keyboard& keys,
                             const std::vector<std::string>& lines);

// The question whether the file's Q and R replace those of the parameter file.
std::optional<bool> AskUseFileQR(platform::Console& console, platform::Keyboard& keys,
                                 const std::string& fileName);

// The message of a file that cannot be used, followed by the line that gives the reason
// when there is one, the pause, and ShowObserved cleared; each line is also kept for the
// first graph screen.
void ReportBadDisplayFile(ModelState& state, platform::Console& console,
                          std::string_view reasonLine = {});

}  // namespace kelmo::control
