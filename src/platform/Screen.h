#pragma once
// The graphics screen's presenter: a real window, or memory only. The drawing itself
// always goes to the FrameBuffer; the presenter shows it.

#include <string>

#include "platform/Keyboard.h"

namespace kelmo::platform {

class Screen {
 public:
  virtual ~Screen() = default;
  // Opens the screen. On failure returns false with the library's message in error.
  virtual bool Open(std::string& error) = 0;
  virtual void Close() = 0;
  // The keyboard of the graphics phase. Reading from it shows the frame buffer as it
  // stands first, so that every key answers a picture the user has seen.
  virtual Keyboard& Keys() = 0;
  // Shows the frame buffer as it stands, between keys (a progress line while a key
  // works). A screen in memory has nothing to show.
  virtual void Show() {}
};

}  // namespace kelmo::platform
