#include "platform/ScriptKeyboard.h"

#include <cstdio>
#include <utility>

#include "platform/PngWriter.h"

namespace kelmo::platform {

ScriptKeyboard::ScriptKeyboard(std::vector<ScriptToken> tokens, const FrameBuffer& frame,
                               FileSystem& files)
    : Tokens_(std::move(tokens)), Frame_(frame), Files_(files) {}

std::optional<std::uint8_t> ScriptKeyboard::ReadKey() {
  if (Queued_.empty()) {
    // A new wait for a key, whether or not the script still has one to give.
    *LastWait_ = Frame_;
    Waited_ = true;
    if (WaitHook_) WaitHook_();
    while (Next_ < Tokens_.size() && Tokens_[Next_].Bytes.empty()) {
      const std::string& file = Tokens_[Next_].ShotFile;
      if (!WritePng(Files_, file, Frame_)) {
        std::fprintf(stderr, "kelmo-headless: cannot write the shot %s\n", file.c_str());
        ShotsWritten_ = false;
      }
      ++Next_;
    }
    if (Next_ == Tokens_.size()) return std::nullopt;
    const auto& bytes = Tokens_[Next_++].Bytes;
    Queued_.assign(bytes.begin(), bytes.end());
  }
  const std::uint8_t key = Queued_.front();
  Queued_.pop_front();
  return key;
}

}  // namespace kelmo::platform
