#pragma once
// The text screen on a terminal: ANSI escape sequences for clearing and colours, real
// pauses, and a random generator seeded from the clock.

#include <cstdio>
#include <random>
#include <string>

#include "platform/Console.h"

namespace kelmo::platform {

// The ANSI foreground sequence for a VGA colour index (0 to 15; higher bits ignored).
// VGA counts blue, green, red as bits 0, 1, 2; ANSI counts red, green, blue.
std::string AnsiTextColor(int colour);
std::string AnsiTextBackground(int colour);

class TerminalConsole final : public Console {
 public:
  explicit TerminalConsole(std::FILE* out = stdout);
  // Puts the terminal's own colours back, so the shell does not inherit ours.
  ~TerminalConsole() override;

  void ClrScr() override;
  void TextColor(int colour) override;
  void TextBackground(int colour) override;
  void Write(std::string_view text) override;
  void WriteLine(std::string_view text = {}) override;
  void Delay(int milliseconds) override;
  int Random(int range) override;

 private:
  void Send(std::string_view bytes);

  std::FILE* Out_;
  std::mt19937 Generator_;
  bool Coloured_ = false;
};

}  // namespace kelmo::platform
