#pragma once
// The keyboard of the text phase, read from standard input.
//
// On a terminal: raw mode (no echo, no line editing), escape sequences decoded into
// DOS key bytes, a lone Esc told from a sequence by a 50 ms wait, and the terminal put
// back on every way out (normal end, exit(), SIGINT, SIGTERM, SIGHUP).
// Otherwise (a pipe or a file): its bytes are the keys as they stand. At the end of the
// input every read gives 'n', so a wait for any key goes on and a y/n question is
// answered no, and no key is waiting any more.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/Keyboard.h"

namespace kelmo::platform {

class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(int fd = 0);
  ~TerminalKeyboard() override;

  std::optional<std::uint8_t> ReadKey() override;
  bool KeyPressed() override;
  // On a terminal throws away what has been typed. Bytes from a pipe or a file were
  // all written ahead on purpose, as a key script is; none of them is thrown away.
  void DiscardWaiting() override;

 private:
  bool Fill(int timeoutMilliseconds);
  bool ReadAvailable(int timeoutMilliseconds);

  int Fd_;
  bool Terminal_;
  bool Eof_ = false;
  std::deque<std::uint8_t> Keys_;          // decoded DOS bytes not yet read
  std::string Pending_;                    // terminal bytes of a sequence not yet complete
  std::optional<std::uint8_t> ReadAhead_;  // a pipe's next byte, read to answer KeyPressed
};

// Puts the terminal into raw mode, registering its restoration first. False when fd is
// not a terminal. Exposed for the terminal tests.
bool EnterRawMode(int fd);
// Restores the terminal as EnterRawMode found it; safe to call at any time.
void RestoreTerminal();

}  // namespace kelmo::platform
