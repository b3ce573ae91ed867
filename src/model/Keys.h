#pragma once
// Key codes of the graphics phase: a character, or 128 plus the scan code of an
// extended key (Ctrl+PgUp, scan code 132, is kept apart as 255).

#include <bitset>
#include <cstdint>

namespace kelmo::model {

using KeyCode = std::uint8_t;
using KeySet = std::bitset<256>;

namespace key {
constexpr KeyCode Enter = 13, Esc = 27, Redraw = 49, TimeOrDistance = 50, Solution = 51,
                  Scale = 52, PointsCount = 53, Adjustment = 54, WriteData = 55, Up = 200,
                  Left = 203, Right = 205, Down = 208;
}  // namespace key

}  // namespace kelmo::model
