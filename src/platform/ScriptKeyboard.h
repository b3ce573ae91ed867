#pragma once
// The keyboard of kelmo-headless: keys from a parsed key script. Each key arrives only
// when the program waits for one, so nothing is ever waiting and nothing scripted is
// discarded. Before each new key is given out, the shots that come before it in the
// script are written, of the frame buffer as it stands at that wait.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/KeyScript.h"
#include "platform/Keyboard.h"

namespace kelmo::platform {

class ScriptKeyboard final : public Keyboard {
 public:
  ScriptKeyboard(std::vector<ScriptToken> tokens, const FrameBuffer& frame);

  // nullopt once the script is used up (its last shots written first).
  std::optional<std::uint8_t> ReadKey() override;
  bool KeyPressed() override { return false; }
  void DiscardWaiting() override {}

  // False when a shot could not be written (each failure is reported on stderr).
  bool ShotsWritten() const { return ShotsWritten_; }

 private:
  std::vector<ScriptToken> Tokens_;
  const FrameBuffer& Frame_;
  std::size_t Next_ = 0;
  std::deque<std::uint8_t> Queued_;  // the scan code of an extended key given half out
  bool ShotsWritten_ = true;
};

}  // namespace kelmo::platform
