// The real file system: whole-file replacement, guarded opening for reading, and whole
// reads that end in a reason rather than an exception or unbounded memory.

#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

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

TEST(RealFileSystem, ReadFileGivesTheBytesOrTheReason) {
  TemporaryWorkingDirectory directory;
  const std::string binary("\x01\x00\x02\r\n", 5);
  WriteWholeFile("data.bin", binary);
  WriteWholeFile("empty.bin", "");
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::filesystem::create_symlink("loop.b", "loop.a");
  std::filesystem::create_symlink("loop.a", "loop.b");
  std::filesystem::create_symlink("missing.bin", "dangling");
  // A sparse file one byte past the limit: refused from its size, nothing allocated.
  std::ofstream("huge.bin").close();
  std::filesystem::resize_file("huge.bin", MostReadBytes + 1);

  auto& files = RealFileSystem();
  EXPECT_EQ(files.ReadFile("data.bin").Bytes, binary);
  EXPECT_EQ(files.ReadFile("empty.bin").Bytes, "");
  struct Case {
    std::string Name;
    ReadFailure Why;
    std::string Text;
  };
  const Case Cases[] = {
      {"missing.bin", ReadFailure::NotFound, "Not found in this folder"},
      {"dangling", ReadFailure::NotFound, "Not found in this folder"},
      {"", ReadFailure::NotFound, "Not found in this folder"},
      {"folder", ReadFailure::Directory, "It is a folder, not a file"},
      {"pipe", ReadFailure::NotRegular, "It is not a regular file"},
      {"loop.a", ReadFailure::LinkLoop, "It is a loop of symbolic links"},
      {"huge.bin", ReadFailure::TooLarge, "It is larger than 1 GiB"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const FileRead read = files.ReadFile(c.Name);
    EXPECT_FALSE(read.Bytes);
    EXPECT_EQ(read.Why, c.Why);
    EXPECT_EQ(ReadFailureText(read), c.Text);
    // The stream refuses the same names, and the question after it gives the same reason.
    EXPECT_EQ(files.OpenForReading(c.Name), nullptr);
    EXPECT_EQ(files.WhyUnreadable(c.Name), c.Why);
  }
}

// /proc files say they hold 0 bytes; they are read as far as they go.
TEST(RealFileSystem, ReadFileReadsAFileOfNoStatedSize) {
  std::ifstream reference("/proc/self/cmdline", std::ios::binary);
  if (!reference) GTEST_SKIP() << "no /proc";
  const std::string expected{std::istreambuf_iterator<char>(reference), {}};
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(RealFileSystem().ReadFile("/proc/self/cmdline").Bytes, expected);
}

// Reading a process's memory at offset 0 fails with EIO, as a pulled stick or a dropped
// share does: a reason from ReadFile, the end of the bytes from the stream, and no throw.
TEST(RealFileSystem, AReadErrorIsAReason) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
  auto& files = RealFileSystem();
  const FileRead read = files.ReadFile("/proc/self/mem");
  EXPECT_FALSE(read.Bytes);
  EXPECT_EQ(read.Why, ReadFailure::ReadError);
  EXPECT_EQ(ReadFailureText(read), "It cannot be read: Input/output error");
  auto stream = files.OpenForReading("/proc/self/mem");
  ASSERT_NE(stream, nullptr);
  std::string bytes;
  EXPECT_NO_THROW(bytes.assign(std::istreambuf_iterator<char>(*stream), {}));
  EXPECT_TRUE(bytes.empty());
}

// A file system of one file whose stream gives a few bytes, then fails as a device
// whose read throws.
class FailingReadFileSystem final : public FileSystem {
 public:
  bool Fails = true;
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    if (name != "a.txt") return nullptr;
    if (!Fails) return std::make_unique<std::istringstream>("time,s\n");
    return std::make_unique<FailingStream>();
  }

 private:
  class FailingBuffer final : public std::streambuf {
   protected:
    int_type underflow() override {
      if (Given_) throw std::runtime_error("the device is gone");
      Given_ = true;
      setg(Bytes_, Bytes_, Bytes_ + 4);
      return traits_type::to_int_type(Bytes_[0]);
    }

   private:
    char Bytes_[4] = {'t', 'i', 'm', 'e'};
    bool Given_ = false;
  };
  class FailingStream final : public std::istream {
   public:
    FailingStream() : std::istream(nullptr) { rdbuf(&Buffer_); }

   private:
    FailingBuffer Buffer_;
  };
};

TEST(FileSystem, ReadFileOfAnyFileSystemTellsAFailedReadFromTheEnd) {
  FailingReadFileSystem files;
  const FileRead failed = files.ReadFile("a.txt");
  EXPECT_FALSE(failed.Bytes);
  EXPECT_EQ(failed.Why, ReadFailure::ReadError);
  EXPECT_EQ(ReadFailureText(failed), "It cannot be read: Input/output error");
  // A file system that cannot tell why a name does not open says it cannot be read.
  const FileRead missing = files.ReadFile("b.txt");
  EXPECT_FALSE(missing.Bytes);
  EXPECT_EQ(ReadFailureText(missing), "It cannot be read");
  files.Fails = false;
  EXPECT_EQ(files.ReadFile("a.txt").Bytes, "time,s\n");
}

}  // namespace
}  // namespace kelmo::platform
