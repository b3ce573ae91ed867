#pragma once
// Stand-ins for the platform, recording what the code under test does with them, and a
// temporary working directory per test.

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"

namespace kelmo::test {

// Records every call in order: "ClrScr", "TextColor 3", "Line:text", "Text:text",
// "Delay 1000". Random gives RandomResult.
class FakeConsole final : public platform::Console {
 public:
  std::vector<std::string> Events;
  int RandomResult = 1;

  void ClrScr() override { Events.push_back("ClrScr"); }
  void TextColor(int colour) override { Events.push_back("TextColor " + std::to_string(colour)); }
  void TextBackground(int colour) override {
    Events.push_back("TextBackground " + std::to_string(colour));
  }
  void Write(std::string_view text) override { Events.push_back("Text:" + std::string(text)); }
  void WriteLine(std::string_view text) override { Events.push_back("Line:" + std::string(text)); }
  void Delay(int milliseconds) override {
    Events.push_back("Delay " + std::to_string(milliseconds));
  }
  int Random(int) override { return RandomResult; }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : Events)
      if (e.rfind("Line:", 0) == 0) lines.push_back(e.substr(5));
    return lines;
  }
};

// A queue of key bytes; when it is empty, no key will come. OnRead runs before each read.
class FakeKeyboard : public platform::Keyboard {
 public:
  std::deque<std::uint8_t> Bytes;
  std::function<void()> OnRead;

  FakeKeyboard() = default;
  FakeKeyboard(std::initializer_list<std::uint8_t> bytes) : Bytes(bytes) {}
  std::optional<std::uint8_t> ReadKey() override {
    if (OnRead) OnRead();
    if (Bytes.empty()) return std::nullopt;
    const auto key = Bytes.front();
    Bytes.pop_front();
    return key;
  }
  bool KeyPressed() override { return !Bytes.empty(); }
  void DiscardWaiting() override { Bytes.clear(); }
};

// Graphics keys come from KeyScript; a screen that will not open gives OpenError.
class FakeScreen final : public platform::Screen {
 public:
  FakeKeyboard KeyScript;
  std::optional<std::string> OpenError;
  bool IsOpen = false;
  int Closes = 0;

  bool Open(std::string& error) override {
    if (OpenError) {
      error = *OpenError;
      return false;
    }
    IsOpen = true;
    return true;
  }
  void Close() override {
    IsOpen = false;
    ++Closes;
  }
  platform::Keyboard& Keys() override { return KeyScript; }
};

// Files in memory. A name in Failing cannot be replaced; Written lists the names
// replaced, in order. A name in Unopenable cannot be opened, for the reason given;
// any other name not in Files is not found. A name in ReadErrors opens but its read
// fails, as a file on a pulled stick does.
class FakeFileSystem final : public platform::FileSystem {
 public:
  std::map<std::string, std::string> Files;
  std::set<std::string> Failing;
  std::vector<std::string> Written;
  std::map<std::string, platform::ReadFailure> Unopenable;
  std::set<std::string> ReadErrors;

  platform::FileRead ReadFile(const std::string& name) override {
    if (!ReadErrors.contains(name)) return FileSystem::ReadFile(name);
    platform::FileRead read;
    read.Why = platform::ReadFailure::ReadError;
    read.Detail = "Input/output error";
    return read;
  }

  bool ReplaceFile(const std::string& name, std::string_view bytes) override {
    if (Failing.contains(name)) return false;
    Files[name] = std::string(bytes);
    Written.push_back(name);
    return true;
  }
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    if (Unopenable.contains(name)) return nullptr;
    const auto file = Files.find(name);
    if (file == Files.end()) return nullptr;
    return std::make_unique<std::istringstream>(file->second);
  }
  platform::ReadFailure WhyUnreadable(const std::string& name) override {
    const auto reason = Unopenable.find(name);
    if (reason != Unopenable.end()) return reason->second;
    return Files.contains(name) ? platform::ReadFailure::NotReadable
                                : platform::ReadFailure::NotFound;
  }
};

// Makes a fresh directory and works in it for the life of the object.
class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory() : previous_(std::filesystem::current_path()) {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kelmo-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TemporaryWorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

}  // namespace kelmo::test
