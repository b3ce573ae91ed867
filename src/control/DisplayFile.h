#pragma once
// The start-up step that reads the display file named by the parameter file, with its
// messages and its one y/n question on Q and R.

#include "control/ModelState.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

namespace kelmo::control {

enum class DisplayFileOutcome { Done, KeysExhausted };

// Reads state.DisplayFileName and sets ObservedCount, ObservedSet and ShowObserved; with
// the answer y or Y, DischRate and PiezDist from the file; and slot LastObserved to the
// time of the last observation. A file that cannot be read or holds too few records is
// reported on the console, with the reason, and leaves ShowObserved false. Every message
// also goes to state.StartupMessages, for the first graph screen.
DisplayFileOutcome LoadDisplayFile(ModelState& state, platform::Console& console,
                                   platform::Keyboard& keys, platform::FileSystem& files);

}  // namespace kelmo::control
