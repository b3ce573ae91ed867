#pragma once
// The four plot scales and the menu bar's names for them.

#include <array>
#include <cstdint>
#include <string_view>

namespace kelmo::model {

enum GraphType : std::uint8_t { Linear = 0, Semilog = 1, LogLog = 2, Root = 3 };
constexpr int GraphTypeCount = 4;

// The menu bar's item for key 4, naming the scale in use.
constexpr std::array<std::string_view, GraphTypeCount> GraphMenuItem = {
    "4-Linear graph", "4-Semilog graph", "4-Log/Log graph", "4-Root time/dist."};

}  // namespace kelmo::model
