#pragma once
// In-memory stand-ins for the keyboard and file system, so that a fuzz input
// reaches the readers without touching the disk or the terminal.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/NullConsole.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

namespace kelmo::fuzz {

// Answers every question with the same key.
class OneKeyKeyboard final : public platform::Keyboard {
 public:
  explicit OneKeyKeyboard(std::uint8_t key) : Key_(key) {}
  std::optional<std::uint8_t> ReadKey() override { return Key_; }
  bool KeyPressed() override { return false; }
  void DiscardWaiting() override {}

 private:
  std::uint8_t Key_;
};

class MemoryFileSystem final : public platform::FileSystem {
 public:
  std::map<std::string, std::string> Files;
  bool ReplaceFile(const std::string& name, std::string_view bytes) override {
    Files[name] = std::string(bytes);
    return true;
  }
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    const auto file = Files.find(name);
    if (file == Files.end()) return nullptr;
    return std::make_unique<std::istringstream>(file->second);
  }
};

}  // namespace kelmo::fuzz
