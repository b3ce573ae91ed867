#pragma once
// The file system as the program uses it: whole output files replaced safely, and
// input files opened only when they are regular, readable files. Tests put a failing
// file system in place of the real one.

#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo::platform {

// Why a file cannot be opened for reading.
enum class ReadFailure { NotFound, Directory, NotRegular, NotReadable };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Writes bytes under a temporary name beside name and renames it over name only
  // when it is complete and closed. False on any failure; name is then as it was.
  // A symbolic link standing under name is itself replaced; its target is not touched.
  virtual bool ReplaceFile(const std::string& name, std::string_view bytes) = 0;
  // A binary stream on a regular, readable file; nullptr when the name is missing,
  // a directory, or cannot be read.
  virtual std::unique_ptr<std::istream> OpenForReading(const std::string& name) = 0;
  // Why OpenForReading(name) gave nullptr, asked right after it did, for the message
  // that follows. A file system that cannot tell says NotReadable.
  virtual ReadFailure WhyUnreadable(const std::string& name) {
    (void)name;
    return ReadFailure::NotReadable;
  }
};

// The real file system, relative to the current directory.
FileSystem& RealFileSystem();

}  // namespace kelmo::platform
