// Text files made to flood: a hundred thousand bad lines of one kind, lines of many
// megabytes, millions of fields. Whatever a file holds, the reader's messages stay a
// screenful and its memory a small multiple of the file and the rows it keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "observations/ObservationFile.h"
#include "observations/TextObservations.h"
#include "observations/TextSeries.h"

// Every allocation of this test program is counted, so that a test can tell the most
// memory a call held at once. Each block carries its size in front of it.
namespace {

std::atomic<std::size_t> LiveBytes{0}, PeakBytes{0};
constexpr std::size_t Front = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + Front);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = LiveBytes += size;
  std::size_t peak = PeakBytes.load();
  while (live > peak && !PeakBytes.compare_exchange_weak(peak, live)) {}
  return static_cast<char*>(block) + Front;
}

void Release(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - Front;
  LiveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }

namespace kelmo::observations {
namespace {

// The most memory f held at once beyond what was held before it.
std::size_t PeakOf(const std::function<void()>& f) {
  const std::size_t before = LiveBytes.load();
  PeakBytes = before;
  f();
  return PeakBytes.load() - before;
}

std::string Repeat(std::string_view text, std::size_t count) {
  std::string out;
  out.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

std::string EightRows() { return "1 0.1\n2 0.2\n3 0.3\n4 0.4\n5 0.5\n6 0.6\n7 0.7\n8 0.8\n"; }

// A file of count wells, each with the rows rows(i) gives, then well P1 with a reading at
// the start and 8 good rows.
std::string ManyWells(const std::string& header, std::size_t count,
                      const std::function<std::string(std::size_t)>& rows) {
  std::string text = header + "\n";
  for (std::size_t i = 0; i < count; ++i) text += rows(i);
  for (int t = 0; t <= 8; ++t) text += std::to_string(t) + ",0.5,P1,12\n";
  return text;
}

constexpr std::size_t Many = 100000;

class RepeatedNotes : public ::testing::Test {};

// Each kind of note that a file can give once per line or once per well: its first 20
// lines, then one line with the count of the rest, right after them.
TEST_F(RepeatedNotes, ShowTwentyLinesAndACount) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Kind;          // a part of every line of the kind
    const char* First;         // the first line of the kind
    std::size_t Lines = Many;  // the lines of the kind: one a line or a well
  };
  const std::vector<Case> Cases = {
      {"bad discharge rates", Repeat("# Q = bad\n", Many) + EightRows(), "discharge rate",
       "line 1: discharge rate 'bad' not understood, left out"},
      {"bad distances", Repeat("# r = -3 m\n", Many) + EightRows(), "distance '-3 m'",
       "line 1: distance '-3 m' not understood, left out"},
      {"bad starts", Repeat("# start = noon\n", Many) + EightRows(), "start 'noon'",
       "line 1: start 'noon' is not a date and time, left out"},
      {"bad static levels", Repeat("# static level = high\n", Many) + EightRows(),
       "static level 'high'", "line 1: static level 'high' not understood, left out"},
      {"bad distances of a well", Repeat("# r_P1 = far\n", Many) + EightRows(), "distance 'far'",
       "line 1: distance 'far' not understood, left out"},
      {"bad static levels of a well", Repeat("# static level P1 = x\n", Many) + EightRows(),
       "static level 'x'", "line 1: static level 'x' not understood, left out"},
      {"lines for wells the file lacks",
       ManyWells("time,s,well,r", Many,
                 [](std::size_t i) { return "# r_W" + std::to_string(i) + " = 3\n"; }),
       "in the file", "line 2: no well 'W0' in the file"},
      {"wells of one row",
       ManyWells("time,s,well,r", Many,
                 [](std::size_t i) { return "1,0.5,W" + std::to_string(i) + ",12\n"; }),
       "usable rows", "well 'W0' left out: only 1 usable rows (8 needed)"},
      {"wells whose distance changes",
       ManyWells("time,s,well,r", Many,
                 [](std::size_t i) {
                   const std::string w = ",0.5,W" + std::to_string(i);
                   return "1" + w + ",12\n2" + w + ",13\n";
                 }),
       "distance changes", "well 'W0': the distance changes, the first one kept"},
      {"static levels from the readings at the start",
       ManyWells("time,level,well,r", Many,
                 [](std::size_t i) { return "0,12,W" + std::to_string(i) + ",12\n"; }),
       "the reading on line", "well 'W0': static level 12 m, the reading on line 2", Many + 1},
      {"wells without a static level",
       ManyWells("time,level,well,r", Many,
                 [](std::size_t i) { return "1,12,W" + std::to_string(i) + ",12\n"; }),
       "no static level,", "well 'W0' left out: no static level, no reading at the start"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const ObservationFile file = ReadObservationFile(c.Text);
    const auto& lines = file.Messages;
    const auto first = std::find(lines.begin(), lines.end(), c.First);
    ASSERT_NE(first, lines.end());
    const auto kind = [&](const std::string& line) {
      return line.find(c.Kind) != std::string::npos;
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), kind), 20);
    const auto last =
        std::find_if(lines.rbegin(), lines.rend(), kind).base();  // just after the last
    ASSERT_NE(last, lines.end());
    EXPECT_EQ(*last, "... and " + std::to_string(c.Lines - 20) + " more lines like these");
    EXPECT_LE(lines.size(), 45u);
  }
}

// A file's rows are another kind: the first five skipped rows, then their count.
TEST_F(RepeatedNotes, SkippedRowsKeepTheirOwnCount) {
  const auto read = ReadTextObservations("time s\n" + Repeat("1 x\n", Many) + EightRows());
  ASSERT_EQ(read.Messages.size(), 6u);
  EXPECT_EQ(read.Messages.front(), "line 2: 'x' is not a number");
  EXPECT_EQ(read.Messages.back(), "and " + std::to_string(Many - 5) + " more rows skipped");
}

class ReaderMemory : public ::testing::Test {};

// The memory the reader holds at most beyond the file's bytes: no more than two copies of
// them and a few tens of bytes per row read. The files are a few megabytes; what is
// measured is a multiple, the same for a file of a gigabyte.
TEST_F(ReaderMemory, IsASmallMultipleOfTheFileAndItsRows) {
  constexpr std::size_t Fields = 1 << 20;
  struct Case {
    const char* Name;
    std::string Text;
    std::size_t Rows;  // the rows of the file
  };
  const std::vector<Case> Cases = {
      {"a line of numbers without a line end", Repeat("1 ", Fields), 1},
      {"a word of megabytes", std::string(4 * Fields, 'x'), 0},
      {"a header of a million names", "time,s," + Repeat("x,", Fields) + "\n" + EightRows(), 8},
      {"a header of a million blank-separated units",
       "time " + Repeat("(m) ", Fields) + "s\n" + EightRows(), 8},
      {"a header comment of a million fields",
       "# time, s, " + Repeat("x, ", Fields) + "\n" + EightRows(), 8},
      {"a row of a million fields", "time,s\n" + Repeat("1,1\n", 8) + "9,1," + Repeat("2,", Fields),
       9},
      {"a row of dates and times", "time s\n" + Repeat("2024-05-01 08:00 ", Fields / 8), 1},
      {"a hundred thousand bad discharge lines", Repeat("# Q = bad\n", Many) + EightRows(), 8},
      {"a quarter of a million rows",
       [] {
         std::string text = "time,s\n";
         for (int i = 1; i <= 250000; ++i) text += std::to_string(i) + ",0.5\n";
         return text;
       }(),
       250000},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t peak = PeakOf([&] { (void)ReadObservationFile(c.Text); });
    const std::size_t bound = 2 * c.Text.size() + 48 * c.Rows + (64 << 10);
    EXPECT_LE(peak, bound) << "peak " << peak << " bytes for a file of " << c.Text.size();
  }
}

}  // namespace
}  // namespace kelmo::observations
