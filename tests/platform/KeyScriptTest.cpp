// The key script of kelmo-headless: its tokens, its errors, and the keyboard that
// gives the keys out one wait at a time, writing shots at the waits.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ImageFiles.h"
#include "platform/KeyScript.h"
#include "platform/ScriptKeyboard.h"

namespace kelmo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes KeyBytes(const KeyScript& script) {
  Bytes all;
  for (const auto& token : script.Tokens)
    all.insert(all.end(), token.Bytes.begin(), token.Bytes.end());
  return all;
}

TEST(KeyScript, TokensGiveDosBytes) {
  struct Case {
    const char* Text;
    Bytes Expected;
  };
  const Case Cases[] = {
      {"1 7 y Y n a", {'1', '7', 'y', 'Y', 'n', 'a'}},
      {"Esc Enter Space", {27, 13, 32}},
      {"esc ENTER space", {27, 13, 32}},
      {"Up Down Left Right", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"Home End PgUp PgDn Ins Del", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"F1 f2 F3 F4 F5 F6 F7 F8 F9 F10",
       {0, 59, 0, 60, 0, 61, 0, 62, 0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
      {"CtrlPgUp ctrlpgup", {0, 132, 0, 132}},
      {"  \t\r\n Up\n\n7\r\n", {0, 72, '7'}},
      {"~ ! ;", {'~', '!', ';'}},
      {"", {}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Text);
    const KeyScript script = ParseKeyScript(c.Text);
    ASSERT_TRUE(script.Ok()) << script.Error;
    EXPECT_EQ(KeyBytes(script), c.Expected);
  }

  const KeyScript shots = ParseKeyScript("Up shot:a.png SHOT:b/c.png Esc");
  ASSERT_TRUE(shots.Ok());
  ASSERT_EQ(shots.Tokens.size(), 4u);
  EXPECT_EQ(shots.Tokens[1].ShotFile, "a.png");
  EXPECT_TRUE(shots.Tokens[1].Bytes.empty());
  EXPECT_EQ(shots.Tokens[2].ShotFile, "b/c.png");
}

TEST(KeyScript, UnknownTokensAreErrors) {
  struct Case {
    std::string Text;
    std::string Error;
  };
  const Case Cases[] = {
      {"Up Upp Esc", "unknown key token \"Upp\""},
      {"F11", "unknown key token \"F11\""},
      {"F0", "unknown key token \"F0\""},
      {"Escape", "unknown key token \"Escape\""},
      {"12", "unknown key token \"12\""},
      {"shot:", "a shot needs a file name: \"shot:FILE.png\""},
      {"\x01", "unknown key token \"\\x01\""},
      {"\xc3\xa9", "unknown key token \"\\xC3\\xA9\""},
      {std::string("a\0b", 3), "unknown key token \"a\\x00b\""},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(testing::PrintToString(c.Text));
    const KeyScript script = ParseKeyScript(c.Text);
    EXPECT_FALSE(script.Ok());
    EXPECT_EQ(script.Error, c.Error);
    EXPECT_TRUE(script.Tokens.empty());
  }
}

// Each key comes only at a wait; a shot shows the screen as it stands at the wait for
// the key after it, and the shots after the last key are written at the wait that
// finds the script used up.
TEST(ScriptKeyboard, KeysAtWaitsShotsBeforeTheNextKey) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelmo-script-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = (folder / "first.png").string(), last = (folder / "last.png").string();
  KeyScript script = ParseKeyScript("Up shot:" + first + " 7 shot:" + last);
  ASSERT_TRUE(script.Ok());

  FrameBuffer frame;
  ScriptKeyboard keys(script.Tokens, frame);
  EXPECT_FALSE(keys.KeyPressed());
  EXPECT_EQ(keys.ReadKey(), 0);
  frame.PutPixel(5, 5, 10);  // drawn between the two halves of an extended key
  EXPECT_EQ(keys.ReadKey(), 72);
  EXPECT_FALSE(std::filesystem::exists(first));
  frame.PutPixel(6, 6, 12);  // drawn before the wait for '7'
  EXPECT_EQ(keys.ReadKey(), '7');
  ASSERT_TRUE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(last));
  frame.PutPixel(7, 7, 14);
  keys.DiscardWaiting();
  EXPECT_EQ(keys.ReadKey(), std::nullopt);
  EXPECT_EQ(keys.ReadKey(), std::nullopt);
  EXPECT_TRUE(keys.ShotsWritten());

  const auto shotFirst = kelmo::imagefiles::ReadPng(first),
             shotLast = kelmo::imagefiles::ReadPng(last);
  ASSERT_TRUE(shotFirst.Ok && shotLast.Ok);
  EXPECT_EQ(shotFirst.Indices[5 * 640 + 5], 10);
  EXPECT_EQ(shotFirst.Indices[6 * 640 + 6], 12);
  EXPECT_EQ(shotFirst.Indices[7 * 640 + 7], 0);
  EXPECT_EQ(shotLast.Indices[7 * 640 + 7], 14);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelmo::platform
