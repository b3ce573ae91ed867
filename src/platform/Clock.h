#pragma once
// Time as the program measures how long a step takes: milliseconds on a clock that only
// goes forward. Tests put a clock of their own in place of the system's, so that nothing
// they check depends on how fast the machine is.

#include <chrono>
#include <cstdint>

namespace kelmo::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some fixed moment; never less than at the call before.
  virtual std::int64_t Milliseconds() = 0;
};

// The system's steady clock.
inline Clock& SteadyClock() {
  class Steady final : public Clock {
   public:
    std::int64_t Milliseconds() override {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    }
  };
  static Steady clock;
  return clock;
}

}  // namespace kelmo::platform
