#include "observations/MessageLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo::observations {
namespace {

// Kinds interleaved: each kind's count follows its own last line, whatever came between,
// and the notes a file gives once are never cut.
TEST(MessageLines, EachKindShowsItsFirstLinesAndCountsTheRest) {
  MessageLines lines;
  std::vector<std::string> expected;
  for (int i = 1; i <= 25; ++i) {
    const std::string q = "q " + std::to_string(i), r = "r " + std::to_string(i);
    lines.Add(Note::BadDischargeRate, q);
    if (i <= 21) lines.Add(Note::BadDistance, r);
    lines.Add(Note::Other, "other " + std::to_string(i));
    if (i <= 20) expected.push_back(q);
    if (i == 20) expected.push_back("... and 5 more lines like these");
    if (i <= 20) expected.push_back(r);
    if (i == 20) expected.push_back("... and 1 more line like these");
    expected.push_back("other " + std::to_string(i));
  }
  EXPECT_EQ(lines.Take(), expected);
  EXPECT_TRUE(lines.Take().empty());
}

TEST(MessageLines, AKindAtItsLimitHasNoCountLine) {
  MessageLines lines;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < MessageLines::ShownPerKind; ++i) {
    lines.Add(Note::NoSuchWell, "no well " + std::to_string(i));
    expected.push_back("no well " + std::to_string(i));
  }
  EXPECT_EQ(lines.Take(), expected);
}

}  // namespace
}  // namespace kelmo::observations
