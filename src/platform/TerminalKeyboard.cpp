#include "platform/TerminalKeyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/TerminalKeyDecoder.h"

namespace kelmo::platform {

namespace {

// What a signal handler may touch: the saved settings and whether they need restoring.
struct termios SavedTermios;
int RawFd = -1;
volatile std::sig_atomic_t RawActive = 0;

// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int SequenceWaitMilliseconds = 50;

extern "C" void RestoreOnSignal(int signal) {
  RestoreTerminal();
  // Die of the same signal with its default action, so the parent sees the real cause.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(signal, &defaults, nullptr);
  raise(signal);
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void RegisterRestore() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(RestoreAtExit);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_DFL) continue;  // ignored on purpose (nohup), or taken
    struct sigaction handler {};
    handler.sa_handler = RestoreOnSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

void RestoreTerminal() {
  if (RawActive) {
    tcsetattr(RawFd, TCSADRAIN, &SavedTermios);
    RawActive = 0;
  }
}

bool EnterRawMode(int fd) {
  struct termios saved {};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
  if (RawActive) return true;
  SavedTermios = saved;
  RawFd = fd;
  RegisterRestore();  // before anything changes, so every way out restores it
  struct termios raw = saved;
  raw.c_lflag &= ~ECHO;    // keys are commands, not text to show
  raw.c_lflag &= ~ICANON;  // each key at once, not a line after Enter
  raw.c_lflag &= ~IEXTEN;  // Ctrl+V is a key, not "insert the next key literally"
  // ISIG stays on: Ctrl+C still ends the program, and the handler restores the terminal.
  raw.c_iflag &= ~ICRNL;  // Enter gives CR (13), as a DOS keyboard does
  raw.c_iflag &= ~IXON;   // Ctrl+S and Ctrl+Q are keys, not flow control
  // Ctrl+Z is a key (26) rather than a stop that would leave the shell in raw mode.
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;  // a read returns as soon as one byte is there
  raw.c_cc[VTIME] = 0;
  // Output processing (OPOST) stays on, so a line break written is CR LF on screen.
  RawActive = 1;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    RawActive = 0;
    return false;
  }
  return true;
}

TerminalKeyboard::TerminalKeyboard(int fd) : Fd_(fd), Terminal_(isatty(fd) != 0) {
  if (Terminal_) EnterRawMode(Fd_);
}

TerminalKeyboard::~TerminalKeyboard() {
  if (Terminal_) RestoreTerminal();
}

// Reads what is there within the timeout (-1: wait for it). False when nothing came.
bool TerminalKeyboard::ReadAvailable(int timeoutMilliseconds) {
  for (;;) {
    struct pollfd ready {
      Fd_, POLLIN, 0
    };
    const int polled = poll(&ready, 1, timeoutMilliseconds);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    char bytes[64];
    const ssize_t count = read(Fd_, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A hang-up (or POLLERR / POLLNVAL): no key will come any more.
      Eof_ = true;
      return false;
    }
    Pending_.append(bytes, static_cast<std::size_t>(count));
    return true;
  }
}

// Decodes the terminal bytes that arrive within the timeout into keys.
bool TerminalKeyboard::Fill(int timeoutMilliseconds) {
  if (!ReadAvailable(timeoutMilliseconds)) {
    if (Eof_ && !Pending_.empty()) {
      const DecodedKeys last = DecodeTerminalKeys(Pending_, true);
      Keys_.insert(Keys_.end(), last.Bytes.begin(), last.Bytes.end());
      Pending_.clear();
    }
    return false;
  }
  for (;;) {
    const DecodedKeys decoded = DecodeTerminalKeys(Pending_, false);
    Keys_.insert(Keys_.end(), decoded.Bytes.begin(), decoded.Bytes.end());
    Pending_.erase(0, decoded.Consumed);
    if (Pending_.empty()) return true;
    // A sequence is cut off: its rest arrives within the wait, or it was a lone Esc.
    if (!ReadAvailable(SequenceWaitMilliseconds)) {
      const DecodedKeys rest = DecodeTerminalKeys(Pending_, true);
      Keys_.insert(Keys_.end(), rest.Bytes.begin(), rest.Bytes.end());
      Pending_.clear();
      return true;
    }
  }
}

std::optional<std::uint8_t> TerminalKeyboard::ReadKey() {
  if (!Terminal_) {
    if (ReadAhead_) {
      const std::uint8_t key = *ReadAhead_;
      ReadAhead_.reset();
      return key;
    }
    while (!Eof_) {
      unsigned char byte = 0;
      const ssize_t count = read(Fd_, &byte, 1);
      if (count == 1) return byte;
      if (count < 0 && errno == EINTR) continue;
      Eof_ = true;
    }
    return 'n';
  }
  while (Keys_.empty()) {
    if (Eof_) return 'n';
    Fill(-1);
  }
  const std::uint8_t key = Keys_.front();
  Keys_.pop_front();
  return key;
}

bool TerminalKeyboard::KeyPressed() {
  if (!Terminal_) {
    if (ReadAhead_) return true;
    if (Eof_) return false;
    // poll says "readable" at the end of a pipe or file too, so read the byte to know.
    struct pollfd ready {
      Fd_, POLLIN, 0
    };
    if (poll(&ready, 1, 0) <= 0) return false;
    unsigned char byte = 0;
    const ssize_t count = read(Fd_, &byte, 1);
    if (count == 1) {
      ReadAhead_ = byte;
      return true;
    }
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) Eof_ = true;
    return false;
  }
  if (Keys_.empty() && !Eof_) Fill(0);
  return !Keys_.empty();
}

void TerminalKeyboard::DiscardWaiting() {
  if (!Terminal_) return;
  while (ReadAvailable(0)) {}
  Pending_.clear();
  Keys_.clear();
}

}  // namespace kelmo::platform
