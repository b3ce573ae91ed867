/*
 * Checks how raw keyboard bytes become key codes and how the opening screen pauses for a key, with
 * fakes standing in for console and keyboard. The keyboard fake keeps waiting bytes in a queue, so
 * what is left after a call shows how much the call consumed. Its OnRead hook runs before a byte
 * is taken, which lets a test type a key while the code is already waiting.
 */
#include "control/KeyReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/Fakes.h"
#include "control/TitleScreen.h"

namespace kelmo::control {
namespace {

using test::FakeConsole;
using test::FakeKeyboard;

KeySet SetOf(std::initializer_list<int> codes) {
  KeySet set;
  for (const int c : codes) set.set(static_cast<std::size_t>(c));
  return set;
}

KeySet Digits1To7() {
  KeySet set;
  for (int c = '1'; c <= '7'; ++c) set.set(static_cast<std::size_t>(c));
  return set;
}

TEST(KeyReader, ByteSequencesGiveKeyCodes) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    KeySet Accepted;
    std::optional<KeyCode> Code;
    std::size_t BytesLeft;
  };
  // An extended key gives its scan code plus 128, kept to eight bits: 72 gives 200, and 130 gives
  // 258 - 256 = 2. Scan code 132 would wrap to 4 but is expected as 255. A key outside Accepted is
  // consumed and reading goes on; nullopt means the bytes ran out first.
  const Case Cases[] = {
      {"Esc", {27}, CommandKeys(), 27, 0},
      {"digit 7", {'7'}, CommandKeys(), 55, 0},
      {"Up", {0, 72}, CommandKeys(), 200, 0},
      {"Left", {0, 75}, CommandKeys(), 203, 0},
      {"Right", {0, 77}, CommandKeys(), 205, 0},
      {"Down", {0, 80}, CommandKeys(), 208, 0},
      {"F1 187 is passed over", {0, 59, 27}, CommandKeys(), 27, 0},
      {"F1 for a caller that takes 187", {0, 59}, SetOf({187}), 187, 0},
      {"letters and # are passed over", {'a', 'Y', '#', 13, '1'}, CommandKeys(), 49, 0},
      {"no case folding", {'Y', 'y'}, SetOf({'y'}), 'y', 0},
      {"scan code 132 gives 255", {0, 132}, SetOf({255}), 255, 0},
      {"scan code 132 is not 4", {0, 132, 0, 132}, SetOf({4}), std::nullopt, 0},
      {"scan code 130 gives 2", {0, 130}, SetOf({2}), 2, 0},
      {"scan code 130 ignored by the graph", {0, 130, 27}, CommandKeys(), 27, 0},
      {"arrow consumed whole by a digit reader", {0, 72, '3', '4'}, Digits1To7(), '3', 1},
      {"scan code 72 is not taken as 'H'", {0, 72, 'H'}, SetOf({'H'}), 'H', 0},
      {"keys run out", {'a', 'b'}, CommandKeys(), std::nullopt, 0},
      {"keys run out inside an extended key", {0}, CommandKeys(), std::nullopt, 0},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    FakeKeyboard keys;
    keys.Bytes.assign(c.Bytes.begin(), c.Bytes.end());
    EXPECT_EQ(ReadKeyCode(keys, c.Accepted), c.Code);
    EXPECT_EQ(keys.Bytes.size(), c.BytesLeft);
  }
}

TEST(TitleScreen, ShownWhenTheDrawIsZero) {
  FakeConsole console;
  console.RandomResult = 0;
  FakeKeyboard keys;
  // The key must arrive during the read: a key queued beforehand would be discarded by the pause.
  keys.OnRead = [&] { keys.Bytes = {'x'}; };
  ASSERT_TRUE(ShowTitleScreen(console, keys));
  const std::vector<std::string> expected = {
      "TextColor 3",
      "TextBackground 0",
      "ClrScr",
      "Line:                              Kelmo",
      "Line:",
      "Line:                            Feb. 1998",
      "Line:",
      "Line:",
      "Line:",
      "Line:",
      "Line:   The files should include: Kelmo.EXE, Kelmo.TXT, KelmoIn.TXT, and Kelmo.ICO,",
      "Line:EGAVGA.BGI, and possibly a file with the extension '.CDT'.",
      "Line:",
      "Text:Press any key...",
  };
  EXPECT_EQ(console.Events, expected);
}

TEST(TitleScreen, SkippedWithoutAPauseOtherwise) {
  FakeConsole console;
  console.RandomResult = 4;
  FakeKeyboard keys{'x'};
  ASSERT_TRUE(ShowTitleScreen(console, keys));
  EXPECT_TRUE(console.Events.empty());
  // The key still queued shows that no pause ran, since a pause would have discarded it.
  EXPECT_EQ(keys.Bytes.size(), 1u);
}

// A key typed before the prompt is discarded; the pause takes the next key, an extended
// one whole.
TEST(TitleScreen, PressAnyKeyDiscardsEarlierKeysAndTakesAnArrowWhole) {
  FakeConsole console;
  FakeKeyboard keys{'a', 'b'};
  std::vector<std::uint8_t> later = {0, 72, 'n'};
  bool fed = false;
  keys.OnRead = [&] {
    // Feeds once only. The arrow takes two reads, and a refill at the second would put the zero
    // byte in front again, so 72 would not be read as its scan code.
    if (!fed) keys.Bytes.assign(later.begin(), later.end());
    fed = true;
  };
  ASSERT_TRUE(PressAnyKey(console, keys));
  EXPECT_EQ(console.Events, std::vector<std::string>{"Text:Press any key..."});
  EXPECT_EQ(keys.Bytes, std::deque<std::uint8_t>{'n'});

  FakeKeyboard none;
  EXPECT_FALSE(PressAnyKey(console, none));
}

}  // namespace
}  // namespace kelmo::control
