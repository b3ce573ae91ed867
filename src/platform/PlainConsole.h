#pragma once
// The text screen of kelmo-headless: plain text on standard output, no escape
// sequences, pauses that do not wait, and a random draw fixed by --title.

#include <cstdio>

#include "platform/Console.h"

namespace kelmo::platform {

class PlainConsole final : public Console {
 public:
  // showTitle: the draw gives 0 (the title screen shows) or 1 (it does not).
  explicit PlainConsole(bool showTitle, std::FILE* out = stdout)
      : ShowTitle_(showTitle), Out_(out) {}

  // Clearing writes nothing: the text before and after it stays one readable stream.
  void ClrScr() override {}
  void TextColor(int) override {}
  void TextBackground(int) override {}
  void Write(std::string_view text) override;
  void WriteLine(std::string_view text = {}) override;
  void Delay(int) override {}
  int Random(int range) override { return ShowTitle_ || range <= 1 ? 0 : 1; }

 private:
  bool ShowTitle_;
  std::FILE* Out_;
};

}  // namespace kelmo::platform
