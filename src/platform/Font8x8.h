#pragma once
// The 8 x 8 bitmap font of the graphics screen. Glyphs 24 to 27 are the up, down,
// right and left arrows; 32 to 126 are ASCII; every other code is blank.

#include <array>
#include <cstdint>

namespace kelmo::platform {

extern const std::array<std::array<std::uint8_t, 8>, 256> Font8x8;

}  // namespace kelmo::platform
