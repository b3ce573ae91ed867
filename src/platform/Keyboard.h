#pragma once
// A source of DOS-style key bytes: a character, or a zero byte followed by a scan code
// for an extended key (Up 72, Left 75, Right 77, Down 80, F1 59 to F10 68, Home 71,
// PgUp 73, End 79, PgDn 81, Ins 82, Del 83, Ctrl+PgUp 132).

#include <cstdint>
#include <optional>

namespace kelmo::platform {

namespace scan {
constexpr std::uint8_t F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                       End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83, CtrlPgUp = 132;
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next byte. nullopt means no key will ever come (a key script that
  // is used up); the program then ends its run.
  virtual std::optional<std::uint8_t> ReadKey() = 0;
  // Whether a byte can be read without waiting.
  virtual bool KeyPressed() = 0;
  // Throws away every byte already waiting.
  virtual void DiscardWaiting() = 0;
};

}  // namespace kelmo::platform
