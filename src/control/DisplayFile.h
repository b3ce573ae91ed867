#pragma once
// The start-up step that reads the display file named by the parameter file, with its
// messages and its one y/n question on Q and R.

#include <optional>
#include <string>
#include <string_view>

#include "control/ModelState.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

namespace kelmo::control {

enum class DisplayFileOutcome { Done, KeysExhausted };

// Reads state.DisplayFileName (as text when its bytes are text: ObservedData.h) and sets
// ObservedCount, ObservedSet and ShowObserved; with the answer y or Y, DischRate and
// PiezDist from the file; and slot LastObserved to the time of the last observation. A
// file that cannot be read or holds too few records is reported on the console, with the
// reason, and leaves ShowObserved false. Every message also goes to
// state.StartupMessages, for the first graph screen.
DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files);

// The question whether the file's Q and R replace those of the parameter file, and its
// answer: true for y or Y; nullopt when no key comes.
std::optional<bool> AskUseFileQR(platform::Console& console, platform::Keyboard& keys,
                                 const std::string& fileName);

// The message of a file that cannot be used, followed by the line that gives the reason
// when there is one, the pause, and ShowObserved cleared; each line is also kept for the
// first graph screen.
void ReportBadDisplayFile(ModelState& state, platform::Console& console,
                          std::string_view reasonLine = {});

}  // namespace kelmo::control
