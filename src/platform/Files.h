#pragma once
// The file system as the program uses it: whole output files replaced safely, and
// input files opened only when they are regular, readable files. Tests put a failing
// file system in place of the real one.

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::platform {

// Why a file cannot be opened for reading, or read. LinkLoop: the name leads through
// symbolic links that never end in a file. TooLarge: more than MostReadBytes. ReadError:
// it opened, but a read failed (a pulled stick, a dropped share, /proc/self/mem).
enum class ReadFailure {
  NotFound,
  Directory,
  NotRegular,
  NotReadable,
  LinkLoop,
  TooLarge,
  ReadError
};

// No input file is read beyond this: the program's inputs are small, and memory must not
// follow whatever size a name happens to have.
inline constexpr std::size_t MostReadBytes = std::size_t{1} << 30;

// A whole input file, or why there is none.
struct FileRead {
  std::optional<std::string> Bytes;            // the file's bytes; nullopt on failure
  ReadFailure Why = ReadFailure::NotReadable;  // when Bytes is nullopt
  std::string Detail;  // the system's words for a ReadError ("Input/output error")
};

// The reason of a failed read as a line's words: "It cannot be read: Input/output
// error", "It is larger than 1 GiB", "It is a loop of symbolic links", and for the
// other reasons the words the start-up messages have always used ("Not found in this
// folder", "It is a folder, not a file", "It is not a regular file", "It cannot be read").
std::string ReadFailureText(const FileRead& read);

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Writes bytes under a temporary name beside name and renames it over name only
  // when it is complete and closed. False on any failure; name is then as it was.
  // A symbolic link standing under name is itself replaced; its target is not touched.
  virtual bool ReplaceFile(const std::string& name, std::string_view bytes) = 0;
  // A binary stream on a regular, readable file; nullptr when the name is missing,
  // a directory, larger than MostReadBytes, or cannot be read. The stream never throws:
  // a read error ends it as the end of the file would, so ReadFile is the call that
  // tells the two apart.
  virtual std::unique_ptr<std::istream> OpenForReading(const std::string& name) = 0;
  // The whole file, at most MostReadBytes, or the reason there is none. The default
  // reads OpenForReading's stream in chunks: a stream that goes bad is a ReadError.
  virtual FileRead ReadFile(const std::string& name);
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
