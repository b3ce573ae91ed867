#include "datafiles/DataFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "datafiles/Fakes.h"
#include "observations/DisplayFileParser.h"

namespace kelmo::datafiles {
namespace {

using test::FakeFileSystem;
using test::ReadWholeFile;
using test::TemporaryWorkingDirectory;
using test::WriteWholeFile;
using Names = std::vector<std::string>;

constexpr model::ParamSet Defaults = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};
const std::string TablesFailed = "Unable to write to file KelmoOut.txt or .csv";

model::CurveTable SampleTable(int count) {
  model::CurveTable table{};
  for (int i = 1; i <= count; ++i) table[i] = {0.5 * i, 0.25 * i};
  return table;
}

TEST(DataFiles, TimeModeWritesCurveFileThenBothTablesThenReport) {
  FakeFileSystem files;
  const auto table = SampleTable(3);
  EXPECT_EQ(WriteDataFiles(files, 3, table, Defaults, model::LeakyArtesian, false), std::nullopt);
  EXPECT_EQ(files.Written, (Names{"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt", "KelmoOut.CTN"}));
  EXPECT_EQ(files.Files["KelmoOut.csv"],
            "Time (days), Drawdown (m)\r\n"
            "    0.500000,    0.250000\r\n"
            "    1.000000,    0.500000\r\n"
            "    1.500000,    0.750000\r\n");
  EXPECT_EQ(files.Files["KelmoOut.txt"], files.Files["KelmoOut.csv"]);
  EXPECT_EQ(files.Files["KelmoOut.CTD"].size(), 26u * 4);
  EXPECT_NE(files.Files["KelmoOut.CTN"].find("Solution type: Leaky artesian\r\n"),
            std::string::npos);
}

TEST(DataFiles, DistanceModeWritesOnlyTheTables) {
  FakeFileSystem files;
  EXPECT_EQ(WriteDataFiles(files, 2, SampleTable(2), Defaults, model::Theis, true), std::nullopt);
  EXPECT_EQ(files.Written, (Names{"KelmoOut.csv", "KelmoOut.txt"}));
  EXPECT_EQ(files.Files["KelmoOut.txt"].rfind("Distance (m), Drawdown (m)\r\n", 0), 0u);
}

TEST(DataFiles, StopsAtTheFirstFileThatCannotBeWritten) {
  struct Case {
    std::string Failing;
    bool DistanceMode;
    std::optional<std::string> Message;
    Names Written;
  };
  const Case Cases[] = {
      {"KelmoOut.CTD", false, "Unable to write to file KelmoOut.CTD", {}},
      {"KelmoOut.csv", false, TablesFailed, {"KelmoOut.CTD"}},
      {"KelmoOut.txt", false, TablesFailed, {"KelmoOut.CTD", "KelmoOut.csv"}},
      {"KelmoOut.CTN",
       false,
       "Unable to write to file KelmoOut.CTN",
       {"KelmoOut.CTD", "KelmoOut.csv", "KelmoOut.txt"}},
      {"KelmoOut.csv", true, TablesFailed, {}},
      {"KelmoOut.txt", true, TablesFailed, {"KelmoOut.csv"}},
      {"KelmoOut.CTD", true, std::nullopt, {"KelmoOut.csv", "KelmoOut.txt"}},
      {"KelmoOut.CTN", true, std::nullopt, {"KelmoOut.csv", "KelmoOut.txt"}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Failing + (c.DistanceMode ? " against distance" : " against time"));
    FakeFileSystem files;
    files.Failing = {c.Failing};
    EXPECT_EQ(WriteDataFiles(files, 5, SampleTable(5), Defaults, model::Theis, c.DistanceMode),
              c.Message);
    EXPECT_EQ(files.Written, c.Written);
  }
}

// Nothing but the named files, and no temporary left behind.
Names DirectoryListing() {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataFilesOnDisk, DirectoryInPlaceOfTheCsvLeavesTheOlderFilesIntact) {
  TemporaryWorkingDirectory directory;
  WriteWholeFile("KelmoOut.txt", "old table\r\n");
  WriteWholeFile("KelmoOut.CTN", "old report\r\n");
  WriteWholeFile("KelmoOut.CTD", "old curve");
  std::filesystem::create_directory("KelmoOut.csv");

  const auto table = SampleTable(4);
  EXPECT_EQ(WriteDataFiles(platform::RealFileSystem(), 4, table, Defaults, model::Theis, false),
            TablesFailed);
  EXPECT_EQ(ReadWholeFile("KelmoOut.CTD").size(), 26u * 5) << "written before the tables";
  EXPECT_EQ(ReadWholeFile("KelmoOut.txt"), "old table\r\n");
  EXPECT_EQ(ReadWholeFile("KelmoOut.CTN"), "old report\r\n");
  EXPECT_TRUE(std::filesystem::is_empty("KelmoOut.csv"));
  EXPECT_EQ(DirectoryListing(),
            (Names{"KelmoOut.CTD", "KelmoOut.CTN", "KelmoOut.csv", "KelmoOut.txt"}));
}

TEST(DataFilesOnDisk, DirectoryInPlaceOfTheTxtAgainstDistanceLeavesCurveAndReport) {
  TemporaryWorkingDirectory directory;
  WriteWholeFile("KelmoOut.CTN", "old report\r\n");
  WriteWholeFile("KelmoOut.CTD", "old curve");
  std::filesystem::create_directory("KelmoOut.txt");

  EXPECT_EQ(
      WriteDataFiles(platform::RealFileSystem(), 2, SampleTable(2), Defaults, model::Theis, true),
      TablesFailed);
  EXPECT_EQ(ReadWholeFile("KelmoOut.CTD"), "old curve");
  EXPECT_EQ(ReadWholeFile("KelmoOut.CTN"), "old report\r\n");
  EXPECT_EQ(ReadWholeFile("KelmoOut.csv").rfind("Distance (m), Drawdown (m)\r\n", 0), 0u);
  EXPECT_EQ(DirectoryListing(),
            (Names{"KelmoOut.CTD", "KelmoOut.CTN", "KelmoOut.csv", "KelmoOut.txt"}));
}

TEST(DataFilesOnDisk, ReadOnlyFolderLeavesEveryOlderFileIntact) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  TemporaryWorkingDirectory directory;
  WriteWholeFile("KelmoOut.CTD", "old curve");
  WriteWholeFile("KelmoOut.csv", "old table\r\n");
  namespace fs = std::filesystem;
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::remove);
  const auto message =
      WriteDataFiles(platform::RealFileSystem(), 2, SampleTable(2), Defaults, model::Theis, false);
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(message, "Unable to write to file KelmoOut.CTD");
  EXPECT_EQ(ReadWholeFile("KelmoOut.CTD"), "old curve");
  EXPECT_EQ(ReadWholeFile("KelmoOut.csv"), "old table\r\n");
  EXPECT_EQ(DirectoryListing(), (Names{"KelmoOut.CTD", "KelmoOut.csv"}));
}

TEST(DataFilesOnDisk, SavedCurveReadsBackAsADisplayFile) {
  TemporaryWorkingDirectory directory;
  const auto table = SampleTable(12);
  model::ParamSet saved = Defaults;
  saved[model::slot::DischRate] = 321.5;
  saved[model::slot::PiezDist] = 17.25;
  ASSERT_EQ(WriteDataFiles(platform::RealFileSystem(), 12, table, saved, model::Theis, false),
            std::nullopt);
  EXPECT_EQ(ReadWholeFile("KelmoOut.csv"), ReadWholeFile("KelmoOut.txt"));

  const auto file = observations::ParseDisplayFile(ReadWholeFile("KelmoOut.CTD"));
  EXPECT_EQ(file.Status, observations::DisplayFileStatus::Accepted);
  ASSERT_EQ(file.Count, 12);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(file.Points[i].Abscissa, table[i].Abscissa);
    EXPECT_EQ(file.Points[i].Drawdown, table[i].Drawdown);
  }
  EXPECT_EQ(file.FirstDischarge, 321.5);
  EXPECT_EQ(file.HeadingDistance, 17.25);
}

}  // namespace
}  // namespace kelmo::datafiles
