// The real file system: whole-file replacement and guarded opening for reading.

#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>

#include "datafiles/Fakes.h"

namespace kelmo::platform {
namespace {

using datafiles::test::ReadWholeFile;
using datafiles::test::TemporaryWorkingDirectory;
using datafiles::test::WriteWholeFile;

bool OnlyEntry(const std::string& name) {
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    ++entries;
    if (entry.path().filename() != name) return false;
  }
  return entries == 1;
}

TEST(RealFileSystem, ReplaceFileCreatesAndReplacesWholeFiles) {
  TemporaryWorkingDirectory directory;
  auto& files = RealFileSystem();
  const std::string binary("a\0b\r\n\xff", 6);
  EXPECT_TRUE(files.ReplaceFile("out.bin", "first version, the longer one"));
  EXPECT_TRUE(files.ReplaceFile("out.bin", binary));
  EXPECT_EQ(ReadWholeFile("out.bin"), binary);
  EXPECT_TRUE(OnlyEntry("out.bin"));
}

TEST(RealFileSystem, ReplaceFileIgnoresAStaleTemporary) {
  TemporaryWorkingDirectory directory;
  WriteWholeFile("out.txt.kelmo-tmp", "left by an interrupted run, and longer");
  EXPECT_TRUE(RealFileSystem().ReplaceFile("out.txt", "new"));
  EXPECT_EQ(ReadWholeFile("out.txt"), "new");
  EXPECT_TRUE(OnlyEntry("out.txt"));
}

TEST(RealFileSystem, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TemporaryWorkingDirectory directory;
  WriteWholeFile("out.txt", "old contents");
  // A file-size limit makes write() fail part-way, as a full disk does.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool replaced = RealFileSystem().ReplaceFile("out.txt", std::string(5000, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadWholeFile("out.txt"), "old contents");
  EXPECT_TRUE(OnlyEntry("out.txt"));
}

TEST(RealFileSystem, ReplaceFileFailsWhereNoFileCanStand) {
  struct Case {
    std::string Why;
    std::string Name;
    std::string Blocker;  // a directory made first
  };
  const Case Cases[] = {
      {"a directory in the file's place", "out.csv", "out.csv"},
      {"a directory in the temporary's place", "out.csv", "out.csv.kelmo-tmp"},
      {"a folder that does not exist", "missing/out.csv", ""},
      {"no name", "", ""},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    TemporaryWorkingDirectory directory;
    if (!c.Blocker.empty()) std::filesystem::create_directory(c.Blocker);
    EXPECT_FALSE(RealFileSystem().ReplaceFile(c.Name, "bytes"));
    if (!c.Blocker.empty()) {
      EXPECT_TRUE(std::filesystem::is_empty(c.Blocker));
      EXPECT_TRUE(OnlyEntry(c.Blocker));
    }
  }
}

TEST(RealFileSystem, OpenForReadingOnlyOpensRegularFiles) {
  TemporaryWorkingDirectory directory;
  auto& files = RealFileSystem();
  WriteWholeFile("data.bin", std::string("\x01\x00\x02", 3));
  WriteWholeFile("empty.bin", "");
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);

  auto data = files.OpenForReading("data.bin");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*data), {}), std::string("\x01\x00\x02", 3));
  EXPECT_NE(files.OpenForReading("empty.bin"), nullptr);
  for (const std::string name : {"missing.bin", "folder", "pipe", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.OpenForReading(name), nullptr);
  }
}

TEST(RealFileSystem, ReplaceFileKeepsAReadOnlyFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  TemporaryWorkingDirectory directory;
  WriteWholeFile("kept.txt", "old");
  std::filesystem::permissions("kept.txt", std::filesystem::perms::owner_read);
  EXPECT_FALSE(RealFileSystem().ReplaceFile("kept.txt", "new"));
  EXPECT_EQ(ReadWholeFile("kept.txt"), "old");
}

TEST(RealFileSystem, OpenForReadingRefusesAnUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  TemporaryWorkingDirectory directory;
  WriteWholeFile("secret.bin", "x");
  std::filesystem::permissions("secret.bin", std::filesystem::perms::none);
  EXPECT_EQ(RealFileSystem().OpenForReading("secret.bin"), nullptr);
}

}  // namespace
}  // namespace kelmo::platform
