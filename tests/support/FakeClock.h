#pragma once
// A clock that moves only when told to, and a file system whose reads take the time a
// test gives each file on it: a slow start without waiting for one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace kelmo::test {

class FakeClock final : public platform::Clock {
 public:
  std::int64_t Now = 1000;  // ms; any start will do
  std::int64_t Milliseconds() override { return Now; }
};

// The files of Files; a read of a name in Costs moves Clock on by its milliseconds.
class TimedFileSystem final : public platform::FileSystem {
 public:
  TimedFileSystem(platform::FileSystem& files, FakeClock& clock) : Files_(files), Clock_(clock) {}
  std::map<std::string, std::int64_t> Costs;

  platform::FileRead ReadFile(const std::string& name) override {
    if (const auto cost = Costs.find(name); cost != Costs.end()) Clock_.Now += cost->second;
    return Files_.ReadFile(name);
  }
  bool ReplaceFile(const std::string& name, std::string_view bytes) override {
    return Files_.ReplaceFile(name, bytes);
  }
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    return Files_.OpenForReading(name);
  }
  platform::ReadFailure WhyUnreadable(const std::string& name) override {
    return Files_.WhyUnreadable(name);
  }

 private:
  platform::FileSystem& Files_;
  FakeClock& Clock_;
};

}  // namespace kelmo::test
