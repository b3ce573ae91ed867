#include "platform/TerminalConsole.h"

#include <chrono>
#include <string>
#include <thread>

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
  if (Coloured_) Send("\x1b[0m");
}

void TerminalConsole::Send(std::string_view bytes) {
  // An empty view may carry a null pointer, which fwrite must not be given.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), Out_);
  std::fflush(Out_);
}

void TerminalConsole::ClrScr() { Send("\x1b[2J\x1b[H"); }

void TerminalConsole::TextColor(int colour) {
  Coloured_ = true;
  Send(AnsiTextColor(colour));
}

void TerminalConsole::TextBackground(int colour) {
  Coloured_ = true;
  Send(AnsiTextBackground(colour));
}

void TerminalConsole::Write(std::string_view text) { Send(text); }

void TerminalConsole::WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';  // the terminal's output processing turns it into CR LF
  Send(line);
}

void TerminalConsole::Delay(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TerminalConsole::Random(int range) {
  if (range <= 1) return 0;
  return std::uniform_int_distribution<int>(0, range - 1)(Generator_);
}

}  // namespace kelmo::platform
