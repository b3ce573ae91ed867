#pragma once
// The keyboard of kelmo-headless: keys from a parsed key script. Each key arrives only
// when the program waits for one, so nothing is ever waiting and nothing scripted is
// discarded. Before each new key is given out, the shots that come before it in the
// script are written, of the frame buffer as it stands at that wait; a copy of the
// frame at the latest wait is kept for the picture of the end of the run.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/FrameBuffer.h"
#include "platform/KeyScript.h"
#include "platform/Keyboard.h"

namespace kelmo::platform {

class ScriptKeyboard final : public Keyboard {
 public:
  // Shots are written through files.
  ScriptKeyboard(std::vector<ScriptToken> tokens, const FrameBuffer& frame,
                 FileSystem& files = RealFileSystem());

  // nullopt once the script is used up (its last shots written first).
  std::optional<std::uint8_t> ReadKey() override;
  bool KeyPressed() override { return false; }
  void DiscardWaiting() override {}

  // False when a shot could not be written (each failure is reported on stderr).
  bool ShotsWritten() const { return ShotsWritten_; }

  // The screen as it was when the program last waited for a key (the scan code of an
  // extended key is the same wait); the frame as it stands if it never waited.
  const FrameBuffer& LastWaitFrame() const { return Waited_ ? *LastWait_ : Frame_; }

  // Called at each new wait for a key, as the frame is kept, so that a caller can keep
  // what else it needs of that moment (the model behind a batch figure).
  void SetWaitHook(std::function<void()> hook) { WaitHook_ = std::move(hook); }

 private:
  std::vector<ScriptToken> Tokens_;
  const FrameBuffer& Frame_;
  FileSystem& Files_;
  std::size_t Next_ = 0;
  std::deque<std::uint8_t> Queued_;  // the scan code of an extended key given half out
  bool ShotsWritten_ = true;
  std::unique_ptr<FrameBuffer> LastWait_ = std::make_unique<FrameBuffer>();
  bool Waited_ = false;
  std::function<void()> WaitHook_;
};

}  // namespace kelmo::platform
