#pragma once
// The file system as the program uses it: whole output files replaced safely, and
// input files opened only when they are regular, readable files. Tests put a failing
// file system in place of the real one.

#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo::platform {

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
};

// The real file system, relative to the current directory.
FileSystem& RealFileSystem();

}  // namespace kelmo::platform
