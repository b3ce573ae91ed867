#pragma once
// The start-up and shut-down sequence: the text phase, the graphics phase and the end of
// the run, over a platform.

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"

namespace kelmo::control {

struct Platform {
  platform::FrameBuffer& Frame;
  platform::Console& Console;
  platform::Keyboard& TextKeys;  // the keyboard of the text phase
  platform::Screen& Screen;      // the graphics screen; its Keys() serve the graphics phase
  platform::FileSystem& Files;
  // What times the reading of the observation files; the system's steady clock when null.
  platform::Clock* Clock = nullptr;
};

enum class RunEnd {
  Finished,        // exit code 0: Esc, or the table-file failure after its key
  GraphicsFailed,  // exit code 100: "Graphics error " has been written
  KeysExhausted,   // a key script ran out while the program waited for a key
};

struct ModelState;

RunEnd RunKelmo(Platform& platform);
// The same on a state the caller owns (a fresh one), so that it can be looked at while
// the run waits for keys and after it ends.
RunEnd RunKelmo(Platform& platform, ModelState& state);

// The exit code of the program for a run's end (KeysExhausted maps to 2).
int ExitCode(RunEnd end);

}  // namespace kelmo::control
