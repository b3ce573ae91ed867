#pragma once
// The text-mode title screen, shown on about one start in nine, and the one key pause
// of the text phase.

#include "platform/Console.h"
#include "platform/Keyboard.h"

namespace kelmo::control {

// Both return false only when the keyboard ran out before the pause got its key.
bool ShowTitleScreen(platform::Console& console, platform::Keyboard& keys);
bool PressAnyKey(platform::Console& console, platform::Keyboard& keys);

}  // namespace kelmo::control
