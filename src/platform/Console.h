#pragma once
// The text screen of the text phase: colours, clearing, text at the cursor, timed
// pauses and the random draw of the title screen.

#include <string_view>

namespace kelmo::platform {

class Console {
 public:
  virtual ~Console() = default;
  virtual void ClrScr() = 0;
  // Colours are VGA indices 0 to 15.
  virtual void TextColor(int colour) = 0;
  virtual void TextBackground(int colour) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLine(std::string_view text = {}) = 0;
  virtual void Delay(int milliseconds) = 0;
  // A whole number from 0 to range - 1 from a generator seeded from the clock.
  virtual int Random(int range) = 0;
};

}  // namespace kelmo::platform
