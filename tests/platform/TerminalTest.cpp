// The terminal: escape sequences decoded into DOS key bytes, ANSI colours in the VGA
// order, raw mode entered and restored (signals included) on a pseudo-terminal, the
// lone-Esc wait, and standard input that is a pipe.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/TerminalConsole.h"
#include "platform/TerminalKeyDecoder.h"
#include "platform/TerminalKeyboard.h"

namespace kelmo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TerminalKeyDecoder, SequencesGiveDosBytes) {
  struct Case {
    std::string Input;
    Bytes Expected;
  };
  const Case Cases[] = {
      {"\x1b[A", {0, 72}},
      {"\x1b[B", {0, 80}},
      {"\x1b[C", {0, 77}},
      {"\x1b[D", {0, 75}},
      {"\x1bOA", {0, 72}},
      {"\x1bOB", {0, 80}},
      {"\x1bOC", {0, 77}},
      {"\x1bOD", {0, 75}},
      {"\x1bOP", {0, 59}},
      {"\x1bOQ", {0, 60}},
      {"\x1bOR", {0, 61}},
      {"\x1bOS", {0, 62}},
      {"\x1b[15~", {0, 63}},
      {"\x1b[17~", {0, 64}},
      {"\x1b[18~", {0, 65}},
      {"\x1b[19~", {0, 66}},
      {"\x1b[20~", {0, 67}},
      {"\x1b[21~", {0, 68}},
      {"\x1b[[A", {0, 59}},
      {"\x1b[[E", {0, 63}},
      {"\x1b[1~", {0, 71}},
      {"\x1b[7~", {0, 71}},
      {"\x1b[H", {0, 71}},
      {"\x1bOH", {0, 71}},
      {"\x1b[4~", {0, 79}},
      {"\x1b[8~", {0, 79}},
      {"\x1b[F", {0, 79}},
      {"\x1bOF", {0, 79}},
      {"\x1b[5~", {0, 73}},
      {"\x1b[6~", {0, 81}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1b[5;5~", {0, 132}},
      {"\r", {13}},
      {"\x7f", {8}},
      {"\t", {9}},
      {std::string("\0", 1), {}},
      {"aZ7 ", {'a', 'Z', '7', ' '}},
      // Sequences of keys we do not know are swallowed whole, nothing after them is lost.
      {"\x1b[1;5A"
       "x",
       {'x'}},
      {"\x1b[99~"
       "y",
       {'y'}},
      {"\x1b[Z", {}},
      {"\x1bOx", {}},
      // ESC before something that is no sequence is the Esc key, then that key.
      {"\x1b"
       "a",
       {27, 'a'}},
      {"\x1b\x1b[A", {27, 0, 72}},
      {"1\x1b[A\x1b[B2", {'1', 0, 72, 0, 80, '2'}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::PrintToString(c.Input));
    const DecodedKeys decoded = DecodeTerminalKeys(c.Input, false);
    EXPECT_EQ(decoded.Bytes, c.Expected);
    EXPECT_EQ(decoded.Consumed, c.Input.size());
  }
}

TEST(TerminalKeyDecoder, CutOffSequenceWaitsThenIsEsc) {
  struct Case {
    std::string Input;
    Bytes Before;          // decoded while more may come
    std::size_t Consumed;  // bytes used while more may come
    Bytes AtEnd;           // decoded once the wait is over
  };
  const Case Cases[] = {
      {"\x1b", {}, 0, {27}},
      {"\x1b[", {}, 0, {27, '['}},
      {"\x1b[1", {}, 0, {27, '[', '1'}},
      {"\x1bO", {}, 0, {27, 'O'}},
      {"q\x1b[5;", {'q'}, 1, {'q', 27, '[', '5', ';'}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::PrintToString(c.Input));
    const DecodedKeys waiting = DecodeTerminalKeys(c.Input, false);
    EXPECT_EQ(waiting.Bytes, c.Before);
    EXPECT_EQ(waiting.Consumed, c.Consumed);
    const DecodedKeys done = DecodeTerminalKeys(c.Input, true);
    EXPECT_EQ(done.Bytes, c.AtEnd);
    EXPECT_EQ(done.Consumed, c.Input.size());
  }
}

TEST(TerminalConsole, VgaColoursInAnsiOrder) {
  // VGA 0..7 are black, blue, green, cyan, red, magenta, brown, light grey.
  const char* const Foreground[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                      "90", "94", "92", "96", "91", "95", "93", "97"};
  const char* const Background[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(AnsiTextColor(c), std::string("\x1b[") + Foreground[c] + "m");
    EXPECT_EQ(AnsiTextBackground(c), std::string("\x1b[") + Background[c & 7] + "m");
  }

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    TerminalConsole console(out);
    console.TextColor(3);
    console.TextBackground(0);
    console.ClrScr();
    console.Write("Kelmo");
    console.WriteLine();
    for (int i = 0; i < 200; ++i) {
      const int draw = console.Random(9);
      ASSERT_GE(draw, 0);
      ASSERT_LE(draw, 8);
    }
  }
  std::rewind(out);
  char text[128] = {};
  const std::size_t length = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(text, length), "\x1b[36m\x1b[40m\x1b[2J\x1b[HKelmo\n\x1b[0m");
}

// The messages waiting on a packet socket, one for each write() made into it.
std::vector<std::string> Arrived(int fd) {
  std::vector<std::string> messages;
  char buffer[4096];
  for (;;) {
    const ssize_t length = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (length < 0) return messages;
    messages.emplace_back(buffer, static_cast<std::size_t>(length));
  }
}

// Each write the console makes is one packet of a SOCK_SEQPACKET socket, so the packets
// show how the output was cut: a screen goes out whole at its pause or prompt, a line
// outside a screen as soon as it ends, and nothing is sent early or left behind.
TEST(TerminalConsole, OneWriteForEachScreenAndEachLoneLine) {
  using Action = std::function<void(TerminalConsole&)>;
  struct Step {
    Action Do;
    std::vector<std::string> Sent;  // the writes made by this step
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> AtEnd;  // the writes made when the console goes
  };
  const auto clear = [](TerminalConsole& c) { c.ClrScr(); };
  const auto line = [](const char* text) {
    return [text](TerminalConsole& c) { c.WriteLine(text); };
  };
  const auto write = [](const char* text) { return [text](TerminalConsole& c) { c.Write(text); }; };
  const auto colour = [](int vga) { return [vga](TerminalConsole& c) { c.TextColor(vga); }; };
  const auto background = [](int vga) {
    return [vga](TerminalConsole& c) { c.TextBackground(vga); };
  };
  const auto pause = [](TerminalConsole& c) { c.Delay(1); };
  const Case Cases[] = {
      {"a screen up to its prompt",
       {{colour(3), {}},
        {background(0), {}},
        {clear, {}},
        {line("  Kelmo"), {}},
        {line(""), {}},
        {write("Press any key..."), {"\x1b[36m\x1b[40m\x1b[2J\x1b[H  Kelmo\n\nPress any key..."}}},
       {"\x1b[0m"}},
      {"a screen up to its pause",
       {{clear, {}}, {line("one"), {}}, {write("two\n"), {}}, {pause, {"\x1b[2J\x1b[Hone\ntwo\n"}}},
       {}},
      {"a message and its pause",
       {{line("Unable to read file KelmoIn.txt"), {"Unable to read file KelmoIn.txt\n"}},
        {pause, {}}},
       {}},
      {"a question, then the lines after the answer",
       {{clear, {}},
        {line("   About to read"), {}},
        {write(" (y/n)? "), {"\x1b[2J\x1b[H   About to read\n (y/n)? "}},
        {line("    File x not found"), {"    File x not found\n"}},
        {line(" contains too few data."), {" contains too few data.\n"}},
        {pause, {}}},
       {}},
      {"progress lines while a curve is computed",
       {{line("  500 image wells"), {"  500 image wells\n"}},
        {line(" 1000 image wells"), {" 1000 image wells\n"}}},
       {}},
      {"a colour waits for its line",
       {{colour(12), {}}, {line("x"), {"\x1b[91mx\n"}}, {colour(7), {}}},
       {"\x1b[37m\x1b[0m"}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    std::FILE* out = fdopen(ends[0], "w");
    ASSERT_NE(out, nullptr);
    {
      TerminalConsole console(out);
      for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        SCOPED_TRACE(i);
        c.Steps[i].Do(console);
        EXPECT_EQ(Arrived(ends[1]), c.Steps[i].Sent);
      }
    }
    EXPECT_EQ(Arrived(ends[1]), c.AtEnd);
    std::fclose(out);
    close(ends[1]);
  }
}

// Standard input that is a pipe: its bytes are the keys, KeyPressed stays honest at the
// end (where poll says readable), and past the end every read gives 'n'.
TEST(TerminalKeyboard, PipeBytesThenNoAtTheEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "y\0H", 3), 3);
  TerminalKeyboard keys(ends[0]);
  EXPECT_TRUE(keys.KeyPressed());
  keys.DiscardWaiting();  // written ahead on purpose: kept
  EXPECT_EQ(keys.ReadKey(), 'y');
  EXPECT_EQ(keys.ReadKey(), 0);
  EXPECT_EQ(keys.ReadKey(), 'H');
  EXPECT_FALSE(keys.KeyPressed());  // open, nothing written
  close(ends[1]);
  EXPECT_FALSE(keys.KeyPressed());  // at the end
  EXPECT_EQ(keys.ReadKey(), 'n');
  EXPECT_EQ(keys.ReadKey(), 'n');
  close(ends[0]);
}

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(Slave, &Cooked), 0);
    ASSERT_TRUE(Cooked.c_lflag & ECHO);
    ASSERT_TRUE(Cooked.c_lflag & ICANON);
  }
  void TearDown() override {
    RestoreTerminal();
    close(Master);
    close(Slave);
  }
  void ExpectCooked() {
    termios now{};
    ASSERT_EQ(tcgetattr(Slave, &now), 0);
    EXPECT_EQ(now.c_lflag, Cooked.c_lflag);
    EXPECT_EQ(now.c_iflag, Cooked.c_iflag);
    EXPECT_EQ(now.c_cc[VSUSP], Cooked.c_cc[VSUSP]);
  }
  // The terminal hands written bytes to the reading side a little later, later still on
  // a loaded machine: wait (up to 5 s) until that many are there to read.
  void WaitForBytes(int count) {
    for (int i = 0; i < 500; ++i) {
      int waiting = 0;
      if (ioctl(Slave, FIONREAD, &waiting) == 0 && waiting >= count) return;
      usleep(10000);
    }
  }
  int Master = -1, Slave = -1;
  termios Cooked{};
};

TEST_F(PseudoTerminal, RawWhileReadingKeysRestoredAfter) {
  {
    TerminalKeyboard keys(Slave);
    termios raw{};
    ASSERT_EQ(tcgetattr(Slave, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    EXPECT_TRUE(raw.c_lflag & ISIG);

    ASSERT_EQ(write(Master, "\x1b[A", 3), 3);  // a sequence written at once
    EXPECT_EQ(keys.ReadKey(), 0);
    EXPECT_EQ(keys.ReadKey(), 72);
    ASSERT_EQ(write(Master, "\x1b", 1), 1);  // a lone Esc: known as one after the wait
    EXPECT_EQ(keys.ReadKey(), 27);
    ASSERT_EQ(write(Master, "\r", 1), 1);
    EXPECT_EQ(keys.ReadKey(), 13);

    ASSERT_EQ(write(Master, "abc\x1bOP", 6), 6);
    WaitForBytes(6);
    keys.DiscardWaiting();
    EXPECT_FALSE(keys.KeyPressed());
    ASSERT_EQ(write(Master, "z", 1), 1);
    WaitForBytes(1);
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'z');
  }
  ExpectCooked();
}

// A terminal may hand over an escape sequence in two parts: ESC, then the rest a little
// later. Within the lone-Esc wait the parts still make one key.
TEST_F(PseudoTerminal, SequenceSplitByAShortGapIsStillOneKey) {
  TerminalKeyboard keys(Slave);
  std::atomic<bool> reading = false;
  std::thread typist([&] {
    while (!reading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Give the reader time to block on the terminal, then type the two parts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (write(Master, "\x1b", 1) != 1) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (write(Master, "[A", 2) != 2) return;
  });
  reading = true;
  const std::optional<std::uint8_t> first = keys.ReadKey();
  const std::optional<std::uint8_t> second = keys.ReadKey();
  typist.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 72);  // Up, not Esc followed by '[' and 'A'
}

// A program ended by a signal in raw mode leaves the terminal as it found it, and dies
// of that signal.
TEST_F(PseudoTerminal, SignalsRestoreTheTerminal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!EnterRawMode(Slave)) _exit(3);
      kill(getpid(), signal);
      pause();
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    ExpectCooked();
  }
}

}  // namespace
}  // namespace kelmo::platform
