#pragma once
// A console that shows nothing and never waits: for computing and drawing curves in
// batch, where no one reads the text screen.

#include "platform/Console.h"

namespace kelmo::platform {

class NullConsole final : public Console {
 public:
  void ClrScr() override {}
  void TextColor(int) override {}
  void TextBackground(int) override {}
  void Write(std::string_view) override {}
  void WriteLine(std::string_view) override {}
  void Delay(int) override {}
  int Random(int) override { return 1; }  // never the title screen
};

}  // namespace kelmo::platform
