#include "control/DisplayFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "control/Fakes.h"
#include "datafiles/CurveFile.h"
#include "observations/DisplayFileBytes.h"

namespace kelmo::control {
namespace {

using kelmo::test::DisplayFile;
using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;
using kelmo::test::Rec;
using kelmo::test::Series;
using kelmo::test::TemporaryWorkingDirectory;
namespace slot = model::slot;

constexpr model::ParamSet Defaults = {0, 60, 0.05, 150, 35, 50, 10, 100, 100, 10};
const std::string Name = "obs.CTD";

struct Reader {
  FakeConsole Console;
  FakeKeyboard Keys{'y'};
  FakeFileSystem Files;
  ModelState State;
  bool& Show = State.ShowObserved;
  model::ParamSet& Params = State.ParamSet;

  // A well from before the step: a step that reads no points leaves it (Count -7).
  explicit Reader(const std::string& file) {
    Files.Files[Name] = file;
    State.Wells = {{"before", 1, std::vector<model::Observation>(7)}};
    Show = true;
    Params = Defaults;
  }
  // The observed points the step left, and how many (-7 for the well from before).
  const std::vector<model::Observation>& Points() const { return SelectedPoints(State); }
  int Count() const {
    return State.Wells.size() == 1 && State.Wells[0].Name == "before"
               ? -7
               : static_cast<int>(Points().size());
  }
  DisplayFileOutcome Run(const std::string& name = Name) {
    State.DisplayFileName = name;
    return LoadDisplayFile(State, Console, Keys, Files);
  }
};

const std::vector<std::string> Opening = {"ClrScr", "TextColor 3", "TextBackground 0",
                                          "Line:                         Kelmo", "Line:"};
const std::vector<std::string> Question = {
    "Line:   About to read display file obs.CTD.  Should Q and R",
    "Line: values from this file take precedence over those in KelmoIn.txt?", "Text: (y/n)? "};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The two fixed lines, the line with the reason, and the pause.
std::vector<std::string> BadFile(const std::string& name, const std::string& reason) {
  return {"Line:    File " + name + " not found or can't be read or",
          "Line: contains too few data.",
          "Line:    " + reason + "; the graph shows no observed points.", "Delay 2000"};
}

TEST(DisplayFile, SuccessfulReadAsksOnceAndTakesQAndRWithYes) {
  Reader reader(DisplayFile(42, Series(10, 175)));
  EXPECT_EQ(reader.Run(), DisplayFileOutcome::Done);
  EXPECT_EQ(reader.Console.Events, Joined({Opening, Question}));
  EXPECT_EQ(reader.Count(), 10);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(reader.Points()[i - 1].Time, 0.01 * i);
    EXPECT_EQ(reader.Points()[i - 1].Drawdown, 0.1 * i);
  }
  EXPECT_TRUE(reader.Show);
  EXPECT_EQ(reader.Params[slot::PiezDist], 42);
  EXPECT_EQ(reader.Params[slot::DischRate], 175);
  EXPECT_EQ(reader.Params[slot::LastObserved], 0.01 * 10);
}

TEST(DisplayFile, FileThatCannotBeUsedIsReportedWithoutTheQuestion) {
  struct Case {
    std::string Why;
    std::string Name;
    std::string Reason;
  };
  const Case Cases[] = {{"missing", "nothere.CTD", "Not found in this folder"},
                        {"name of spaces", "   ", "The name on line 16 is only spaces"},
                        {"empty", "", "Not found in this folder"}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    Reader reader(DisplayFile(42, Series(10)));
    reader.Files.Files["   "] = DisplayFile(42, Series(10));  // even if such a file exists
    EXPECT_EQ(reader.Run(c.Name), DisplayFileOutcome::Done);
    EXPECT_EQ(reader.Console.Events, Joined({Opening, BadFile(c.Name, c.Reason)}));
    EXPECT_FALSE(reader.Show);
    EXPECT_EQ(reader.Count(), -7);
    EXPECT_EQ(reader.Params, Defaults);
    EXPECT_EQ(reader.Keys.Bytes.size(), 1u) << "the answer key must not be read";
  }
}

// A read that fails part way is the display-file failure with the system's reason; in a
// list of files it is that file's line, and the other files are read.
TEST(DisplayFile, AReadErrorIsAReasonAndTheOtherFilesAreRead) {
  Reader one(DisplayFile(42, Series(10)));
  one.Files.ReadErrors = {Name};
  EXPECT_EQ(one.Run(), DisplayFileOutcome::Done);
  EXPECT_EQ(one.Console.Events,
            Joined({Opening, BadFile(Name, "It cannot be read: Input/output error")}));
  EXPECT_FALSE(one.Show);

  Reader list(DisplayFile(42, Series(10)));
  list.Files.Files["P2.csv"] = "# r = 30 m\ntime,s\n" + [] {
    std::string rows;
    for (int i = 1; i <= 10; ++i)
      rows += std::to_string(0.01 * i) + "," + std::to_string(0.1 * i) + "\n";
    return rows;
  }();
  list.Files.ReadErrors = {"gone.csv"};
  EXPECT_EQ(list.Run("gone.csv;P2.csv"), DisplayFileOutcome::Done);
  const auto& events = list.Console.Events;
  EXPECT_NE(std::find(events.begin(), events.end(),
                      "Line:   gone.csv: it cannot be read: Input/output error"),
            events.end());
  ASSERT_EQ(list.State.Wells.size(), 1u);
  EXPECT_EQ(list.State.Wells[0].Points.size(), 10u);
  EXPECT_TRUE(list.Show);
}

TEST(DisplayFile, RecordRulesInTheirOrder) {
  auto with = [](std::vector<Rec> records, int index, Rec changed) {
    records[index - 1] = changed;
    return records;
  };
  auto zeroTime = [](int n) {
    std::vector<Rec> records(n, Rec{0.0, 9.9});
    for (const auto& rec : Series(9)) records.push_back(rec);
    return records;
  };
  struct Case {
    std::string Rule;
    std::string File;
    int Accepted;             // records accepted
    double FirstTime = 0.01;  // abscissa of the first accepted record
    double DischRate = 200;   // slot 3 after the answer "y", when enough were accepted
  };
  const Case Cases[] = {
      {"eight records are enough", DisplayFile(20, Series(8)), 8},
      {"seven are too few", DisplayFile(20, Series(7)), 7},
      {"zero-time records are skipped", DisplayFile(20, zeroTime(3)), 9},
      {"a zero-time record ends nothing, even with zero discharge",
       DisplayFile(20, with(Series(10), 5, {0.0, 1, 0.0})), 9},
      {"a zero discharge in the middle closes the data before it",
       DisplayFile(20, with(Series(12), 6, {0.06, 0.6, 0.0})), 5},
      {"a tiny discharge after the first counts as zero",
       DisplayFile(20, with(Series(12), 4, {0.04, 0.4, -5e-12})), 3},
      {"a tiny discharge in the first record is taken as zero",
       DisplayFile(20, with(Series(10), 1, {0.01, 0.1, 5e-12})), 10, 0.01, 0},
      {"EndMark 1 ends the data", DisplayFile(20, with(Series(12), 9, {0.09, 0.9, 200, 1, 1})), 8},
      {"Valid 0 ends the data", DisplayFile(20, with(Series(12), 4, {0.04, 0.4, 200, 0, 0})), 3},
      {"a discharge of 1e-11 is kept", DisplayFile(20, with(Series(9), 1, {0.01, 0.1, 1e-11})), 9,
       0.01, 1e-11},
      {"a file ending inside a record uses the whole records",
       DisplayFile(20, Series(10)).substr(0, 26 * 10 + 13), 9},
      {"a file ending inside the heading holds no data", DisplayFile(20, Series(10)).substr(0, 10),
       0},
      {"a heading alone holds no data", DisplayFile(20, {}), 0},
      {"an empty file holds no data", "", 0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Rule);
    Reader reader(c.File);
    ASSERT_EQ(reader.Run(), DisplayFileOutcome::Done);
    if (c.Accepted >= 8) {
      EXPECT_EQ(reader.Count(), c.Accepted);
      EXPECT_TRUE(reader.Show);
      EXPECT_EQ(reader.Console.Events, Joined({Opening, Question}));
      EXPECT_EQ(reader.Points()[0].Time, c.FirstTime);
      EXPECT_EQ(reader.Params[slot::DischRate], c.DischRate);
      EXPECT_EQ(reader.Params[slot::PiezDist], 20);
      EXPECT_EQ(reader.Params[slot::LastObserved], reader.Points()[c.Accepted - 1].Time);
    } else {
      EXPECT_FALSE(reader.Show);
      EXPECT_EQ(reader.Console.Events,
                Joined({Opening, Question,
                        BadFile(Name, "Only " + std::to_string(c.Accepted) +
                                          " usable records, 8 are needed")}));
      EXPECT_EQ(reader.Params, Defaults) << "nothing of a failed file is used";
      EXPECT_EQ(reader.Count(), -7) << "nor are its records";
    }
  }
}

TEST(DisplayFile, MoreThanTwoHundredRecordsKeepTheFirstTwoHundred) {
  Reader reader(DisplayFile(20, Series(250)));
  EXPECT_EQ(reader.Run(), DisplayFileOutcome::Done);
  EXPECT_EQ(reader.Count(), 200);
  EXPECT_EQ(reader.Points()[199].Time, 0.01 * 200);
  EXPECT_EQ(reader.Params[slot::LastObserved], 0.01 * 200);
  EXPECT_TRUE(reader.Show);
  EXPECT_EQ(reader.Console.Events,
            Joined({Opening,
                    Question,
                    {"Line:   Only the first 200 observations are used.", "Delay 2000"}}));
}

TEST(DisplayFile, ExactlyTwoHundredRecordsNeedNoNote) {
  Reader reader(DisplayFile(20, Series(200)));
  reader.Run();
  EXPECT_EQ(reader.Count(), 200);
  EXPECT_EQ(reader.Console.Events, Joined({Opening, Question}));
}

TEST(DisplayFile, OnlyYesTakesQAndRButEveryAnswerReadsThePoints) {
  struct Case {
    std::string Key;
    std::initializer_list<std::uint8_t> Bytes;
    bool Yes;
  };
  const Case Cases[] = {{"y", {'y'}, true},           {"Y", {'Y'}, true},
                        {"n", {'n'}, false},          {"Enter", {13}, false},
                        {"Up arrow", {0, 72}, false}, {"F1", {0, 59}, false}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Key);
    Reader reader(DisplayFile(42, Series(9, 175)));
    reader.Keys.Bytes = c.Bytes;
    reader.Keys.Bytes.push_back('!');  // the next key of the program
    EXPECT_EQ(reader.Run(), DisplayFileOutcome::Done);
    EXPECT_EQ(reader.Count(), 9);
    EXPECT_EQ(reader.Params[slot::DischRate], c.Yes ? 175 : 150);
    EXPECT_EQ(reader.Params[slot::PiezDist], c.Yes ? 42 : 35);
    EXPECT_EQ(reader.Keys.Bytes, std::deque<std::uint8_t>{'!'})
        << "an extended key is taken whole, and nothing more";
  }
}

TEST(DisplayFile, UsedUpKeyScriptStopsAtTheQuestion) {
  for (auto bytes : {std::deque<std::uint8_t>{}, std::deque<std::uint8_t>{0}}) {
    SCOPED_TRACE(bytes.size());
    Reader reader(DisplayFile(42, Series(10)));
    reader.Keys.Bytes = bytes;
    EXPECT_EQ(reader.Run(), DisplayFileOutcome::KeysExhausted);
    EXPECT_EQ(reader.Console.Events, Joined({Opening, Question}));
    EXPECT_EQ(reader.Count(), -7);
    EXPECT_TRUE(reader.Show);
    EXPECT_EQ(reader.Params, Defaults);
    EXPECT_EQ(reader.Points()[0].Time, 0);
  }
}

TEST(DisplayFile, NonFiniteTimeIsNotZeroAndIsAccepted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto records = Series(9);
  records[2].Time = nan;
  Reader reader(DisplayFile(20, records));
  reader.Run();
  EXPECT_EQ(reader.Count(), 9);
  EXPECT_TRUE(std::isnan(reader.Points()[2].Time));
  EXPECT_EQ(reader.Params[slot::LastObserved], 0.09);
}

TEST(DisplayFile, CurveFileReadsBackAsTheSamePointsWithItsQAndR) {
  model::CurveTable table{};
  for (int i = 1; i <= 75; ++i) table[i] = {0.000694444 * std::pow(2.0, 0.25 * (i - 1)), 0.037 * i};
  Reader reader(datafiles::CurveFileBytes(75, table, 200, 20));
  EXPECT_EQ(reader.Run(), DisplayFileOutcome::Done);
  ASSERT_EQ(reader.Count(), 75);
  for (int i = 1; i <= 75; ++i) {
    EXPECT_EQ(reader.Points()[i - 1].Time, table[i].Abscissa);
    EXPECT_EQ(reader.Points()[i - 1].Drawdown, table[i].Drawdown);
  }
  EXPECT_EQ(reader.Params[slot::DischRate], 200);
  EXPECT_EQ(reader.Params[slot::PiezDist], 20);
  EXPECT_EQ(reader.Params[slot::LastObserved], table[75].Abscissa);
}

TEST(DisplayFileOnDisk, DirectoryAsDisplayFileIsReportedAsUnreadable) {
  TemporaryWorkingDirectory directory;
  std::filesystem::create_directory("obs.CTD");
  FakeConsole console;
  FakeKeyboard keys{'y'};
  ModelState state;
  state.ShowObserved = true;
  state.DisplayFileName = "obs.CTD";
  LoadDisplayFile(state, console, keys, platform::RealFileSystem());
  EXPECT_FALSE(state.ShowObserved);
  ASSERT_GE(console.Events.size(), 4u);
  EXPECT_EQ(console.Events[console.Events.size() - 4],
            "Line:    File obs.CTD not found or can't be read or");
  EXPECT_EQ(console.Events[console.Events.size() - 2],
            "Line:    It is a folder, not a file; the graph shows no observed points.");
  EXPECT_EQ(keys.Bytes.size(), 1u);
}

}  // namespace
}  // namespace kelmo::control
