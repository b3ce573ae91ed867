#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <streambuf>

namespace kelmo::platform {

namespace {

// Files are read in pieces of this size, so that a file of unknown size (a /proc file)
// never needs more than the bytes it gives.
constexpr std::size_t ReadChunk = std::size_t{64} << 10;

// What an errno of open or stat says about a name.
ReadFailure FailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return ReadFailure::NotReadable;
    case ELOOP: return ReadFailure::LinkLoop;
    case EIO: return ReadFailure::ReadError;
    default: return ReadFailure::NotFound;
  }
}

FileRead Failed(ReadFailure why, int error = 0) {
  FileRead read;
  read.Why = why;
  if (why == ReadFailure::ReadError) read.Detail = std::strerror(error != 0 ? error : EIO);
  return read;
}

// read() that goes on after an interrupted call; -1 with errno set on failure.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// A stream buffer on a file descriptor that it closes. It never throws: a failed read,
// like the byte after MostReadBytes, is the end of the stream.
class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : Fd_(fd) {}
  ~DescriptorBuffer() override { ::close(Fd_); }
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (Done_ || Total_ >= MostReadBytes) return traits_type::eof();
    const std::size_t want = std::min(Buffer_.size(), MostReadBytes - Total_);
    const ssize_t got = ReadSome(Fd_, Buffer_.data(), want);
    if (got <= 0) {
      Done_ = true;
      return traits_type::eof();
    }
    Total_ += static_cast<std::size_t>(got);
    setg(Buffer_.data(), Buffer_.data(), Buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int Fd_;
  bool Done_ = false;
  std::size_t Total_ = 0;
  std::array<char, ReadChunk> Buffer_{};
};

class DescriptorStream final : public std::istream {
 public:
  explicit DescriptorStream(int fd) : std::istream(nullptr), Buffer_(fd) { rdbuf(&Buffer_); }

 private:
  DescriptorBuffer Buffer_;
};

// An open, regular file no larger than MostReadBytes, or why not. The descriptor is
// asked after the open, so a name swapped between the two questions is still refused.
struct OpenedFile {
  int Fd = -1;
  off_t Size = 0;
  std::optional<ReadFailure> Why;
  int Error = 0;
};

OpenedFile OpenRegular(const std::string& name) {
  OpenedFile opened;
  struct stat status {};
  // Only regular files: a directory opens but cannot be read, a FIFO could block the
  // open itself, so the name is asked about first. stat follows links, as opening does.
  if (name.empty()) {
    opened.Why = ReadFailure::NotFound;
    return opened;
  }
  if (::stat(name.c_str(), &status) != 0) {
    opened.Error = errno;
    opened.Why = FailureOf(opened.Error);
    return opened;
  }
  if (S_ISDIR(status.st_mode)) opened.Why = ReadFailure::Directory;
  else if (!S_ISREG(status.st_mode)) opened.Why = ReadFailure::NotRegular;
  else if (static_cast<std::uintmax_t>(status.st_size) > MostReadBytes)
    opened.Why = ReadFailure::TooLarge;
  if (opened.Why) return opened;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    opened.Error = errno;
    opened.Why = FailureOf(opened.Error);
    return opened;
  }
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    opened.Why = ReadFailure::NotRegular;
    return opened;
  }
  if (static_cast<std::uintmax_t>(status.st_size) > MostReadBytes) {
    ::close(fd);
    opened.Why = ReadFailure::TooLarge;
    return opened;
  }
  opened.Fd = fd;
  opened.Size = status.st_size;
  return opened;
}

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
    const OpenedFile opened = OpenRegular(name);
    if (opened.Why) return nullptr;
    return std::make_unique<DescriptorStream>(opened.Fd);
  }

  FileRead ReadFile(const std::string& name) override {
    const OpenedFile opened = OpenRegular(name);
    if (opened.Why) return Failed(*opened.Why, opened.Error);
    std::string bytes;
    // Room for the size a regular file gives and one chunk more, for the read that finds
    // the end (without it the string would grow to twice the file); a /proc file says 0
    // and grows the string as its bytes come, up to the limit and one byte past it.
    bytes.reserve(static_cast<std::size_t>(opened.Size) + ReadChunk);
    while (true) {
      const std::size_t have = bytes.size();
      const std::size_t want = std::min(ReadChunk, MostReadBytes + 1 - have);
      bytes.resize(have + want);
      const ssize_t got = ReadSome(opened.Fd, bytes.data() + have, want);
      if (got < 0) {
        const int error = errno;
        ::close(opened.Fd);
        return Failed(ReadFailure::ReadError, error);
      }
      bytes.resize(have + static_cast<std::size_t>(got));
      if (got == 0) break;
      if (bytes.size() > MostReadBytes) {
        ::close(opened.Fd);
        return Failed(ReadFailure::TooLarge);
      }
    }
    ::close(opened.Fd);
    FileRead read;
    read.Bytes = std::move(bytes);
    return read;
  }

  ReadFailure WhyUnreadable(const std::string& name) override {
    const OpenedFile opened = OpenRegular(name);
    if (opened.Fd >= 0) ::close(opened.Fd);
    // A link to nothing is not found; a file that opens now was unreadable a moment ago.
    return opened.Why.value_or(ReadFailure::NotReadable);
  }
};

}  // namespace

FileRead FileSystem::ReadFile(const std::string& name) {
  const std::unique_ptr<std::istream> in = OpenForReading(name);
  if (!in) return Failed(WhyUnreadable(name));
  std::string bytes;
  std::array<char, 4096> chunk{};
  // A stream's own exceptions stay with it: a failing buffer sets badbit on the read.
  while (*in) {
    in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    bytes.append(chunk.data(), static_cast<std::size_t>(in->gcount()));
    if (bytes.size() > MostReadBytes) return Failed(ReadFailure::TooLarge);
  }
  if (in->bad()) return Failed(ReadFailure::ReadError);
  FileRead read;
  read.Bytes = std::move(bytes);
  return read;
}

std::string ReadFailureText(const FileRead& read) {
  switch (read.Why) {
    case ReadFailure::NotFound: return "Not found in this folder";
    case ReadFailure::Directory: return "It is a folder, not a file";
    case ReadFailure::NotRegular: return "It is not a regular file";
    case ReadFailure::NotReadable: break;
    case ReadFailure::LinkLoop: return "It is a loop of symbolic links";
    case ReadFailure::TooLarge: return "It is larger than 1 GiB";
    case ReadFailure::ReadError:
      return read.Detail.empty() ? "It cannot be read" : "It cannot be read: " + read.Detail;
  }
  return "It cannot be read";
}

FileSystem& RealFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace kelmo::platform
