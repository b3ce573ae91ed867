#pragma once
// A colour as red, green and blue bytes: the screen's palette and the figure's inks.

#include <cstdint>

namespace kelmo::platform {

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace kelmo::platform
