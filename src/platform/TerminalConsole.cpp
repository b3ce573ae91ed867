#include "platform/TerminalConsole.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "text/Utf8.h"

namespace kelmo::platform {

namespace {

// The ANSI colour number of each of the eight VGA base colours.
constexpr int AnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string AnsiTextColor(int colour) {
  const int vga = colour & 15;
  const int base = vga < 8 ? 30 : 90;
  return "\x1b[" + std::to_string(base + AnsiOrder[vga & 7]) + "m";
}

std::string AnsiTextBackground(int colour) {
  // A text background has only the eight base colours.
  return "\x1b[" + std::to_string(40 + AnsiOrder[colour & 7]) + "m";
}

TerminalConsole::TerminalConsole(std::FILE* out)
    : Out_(out),
      Generator_(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count() ^
          std::chrono::system_clock::now().time_since_epoch().count())) {}

TerminalConsole::~TerminalConsole() {
  if (Coloured_) Hold("\x1b[0m");
  Flush();
}

void TerminalConsole::Hold(std::string_view bytes) { Pending_.append(bytes); }

void TerminalConsole::Flush() {
  InScreen_ = false;
  if (Pending_.empty()) return;
  // Whatever stdio still holds goes first, so the order on the terminal is kept.
  std::fflush(Out_);
  const int fd = ::fileno(Out_);
  if (fd < 0) {
    // A stream with no descriptor under it (a memory stream): stdio it is.
    std::fwrite(Pending_.data(), 1, Pending_.size(), Out_);
    std::fflush(Out_);
  } else {
    // write() directly: stdio would cut a line-buffered stream at its line ends.
    const char* next = Pending_.data();
    std::size_t left = Pending_.size();
    while (left > 0) {
      const ssize_t written = ::write(fd, next, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;  // a terminal gone away: nothing more can be shown
      next += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  Pending_.clear();
}

void TerminalConsole::ClrScr() {
  Hold("\x1b[2J\x1b[H");
  InScreen_ = true;
}

void TerminalConsole::TextColor(int colour) {
  Coloured_ = true;
  Hold(AnsiTextColor(colour));
}

void TerminalConsole::TextBackground(int colour) {
  Coloured_ = true;
  Hold(AnsiTextBackground(colour));
}

// Text may carry a file name or a value from a file: its control characters are shown
// escaped, never sent as the sequences they would start.
void TerminalConsole::Write(std::string_view text) {
  Hold(text::EscapeControls(text));
  if (text.empty()) return;
  // Text left at the cursor is a prompt: a key wait follows, so it must be seen now.
  // Text that ends its line is a line like any other.
  if (text.back() != '\n' || !InScreen_) Flush();
}

void TerminalConsole::WriteLine(std::string_view text) {
  Hold(text::EscapeControls(text));
  Hold("\n");  // the terminal's output processing turns it into CR LF
  if (!InScreen_) Flush();
}

void TerminalConsole::Delay(int milliseconds) {
  Flush();  // the pause is for reading what has been written
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TerminalConsole::Random(int range) {
  if (range <= 1) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(Generator_);
}

}  // namespace kelmo::platform
