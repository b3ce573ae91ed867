#pragma once
// The text screen on a terminal: ANSI escape sequences for clearing and colours, real
// pauses, and a random generator seeded from the clock.
//
// Output is held back and sent with one write at each flush point, so that a terminal
// never shows a screen half drawn: a screen begun with ClrScr goes out whole at its
// pause or at its prompt (text left at the cursor with no line end, after which the
// program waits for a key); a line written outside such a screen (a message, a
// progress line of a long computation) goes out as soon as it is complete.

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

  // Sends what is held back, in one write.
  void Flush();

 private:
  void Hold(std::string_view bytes);

  std::FILE* Out_;
  std::mt19937 Generator_;
  std::string Pending_;
  bool InScreen_ = false;  // a ClrScr has begun a screen that is not sent yet
  bool Coloured_ = false;
};

}  // namespace kelmo::platform
