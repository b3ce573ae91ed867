#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/PlainConsole.h"

namespace kelmo::platform {
namespace {

// What a file name or a value of KelmoIn.txt may carry: a colour change and a window title
// (OSC) sequence. The console shows them escaped and keeps its own line ends.
TEST(PlainConsole, ShowsControlCharactersEscapedAndKeepsLineEnds) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  PlainConsole console(false, out);
  console.WriteLine("Line 4: \"\x1b[31m6\" is not a number");
  console.Write("File \x1b]0;owned\x07.txt\n");
  std::rewind(out);
  std::string written;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) written += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(written,
            "Line 4: \"\\x1b[31m6\" is not a number\n"
            "File \\x1b]0;owned\\x07.txt\n");
}

}  // namespace
}  // namespace kelmo::platform
