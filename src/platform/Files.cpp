#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kelmo::platform {

namespace {

// Writes every byte, going on after partial writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool ReplaceFile(const std::string& name, std::string_view bytes) override {
    if (name.empty()) return false;
    // rename() would refuse a directory in the file's place too; asking first saves
    // writing a temporary file that could never be used.
    // A file marked read-only is not replaced either, although a rename could.
    // A symbolic link is asked about itself, never its target: the rename puts the new
    // file in the link's place and leaves whatever it pointed to as it was.
    struct stat target {};
    if (::lstat(name.c_str(), &target) == 0 && !S_ISLNK(target.st_mode) &&
        (S_ISDIR(target.st_mode) || ::access(name.c_str(), W_OK) != 0))
      return false;

    const std::string temporary = name + ".kelmo-tmp";
    // A temporary left behind by an interrupted run is stale: start afresh, and never
    // write through whatever link may stand under that name.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;

    bool complete = WriteAll(fd, bytes);
    // The data must be on the disk before the rename makes it the file; a full disk
    // can first show at the sync. A file system that cannot sync says EINVAL.
    if (complete && ::fsync(fd) != 0 && errno != EINVAL) complete = false;
    if (::close(fd) != 0) complete = false;
    if (complete && std::rename(temporary.c_str(), name.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
  }

  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    if (name.empty()) return nullptr;
    std::error_code error;
    // Only regular files: a directory opens but cannot be read, a FIFO could block.
    if (!std::filesystem::is_regular_file(name, error) || error) return nullptr;
    auto stream = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!stream->is_open()) return nullptr;
    return stream;
  }

  ReadFailure WhyUnreadable(const std::string& name) override {
    struct stat status {};
    // stat follows a link, as opening does: a link to nothing is not found.
    if (name.empty() || ::stat(name.c_str(), &status) != 0)
      return errno == EACCES ? ReadFailure::NotReadable : ReadFailure::NotFound;
    if (S_ISDIR(status.st_mode)) return ReadFailure::Directory;
    if (!S_ISREG(status.st_mode)) return ReadFailure::NotRegular;
    return ReadFailure::NotReadable;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace kelmo::platform
