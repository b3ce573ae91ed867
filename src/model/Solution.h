#pragma once
// The seven aquifer solutions and the names the menu bar and the report give them.

#include <array>
#include <cstdint>
#include <string_view>

namespace kelmo::model {

enum SolutionType : std::uint8_t {
  Theis = 0,
  DischargeBoundary = 1,
  RechargeBoundary = 2,
  Semibounded = 3,
  LeakyArtesian = 4,
  StripAquifer = 5,
  SemiboundedStrip = 6,
};
constexpr int SolutionCount = 7;

// The menu bar's item for key 3, naming the solution in use.
constexpr std::array<std::string_view, SolutionCount> SolutionMenuItem = {
    "3-Theis solution", "3-Disch. boundary", "3-Recharge bound.", "3-Semibounded",
    "3-Leaky",          "3-Strip",           "3-Semistrip"};

// The solution's name on the report's "Solution type:" line.
constexpr std::array<std::string_view, SolutionCount> SolutionReportName = {
    "Theis",          "Discharge boundary", "Recharge boundary", "Semibounded",
    "Leaky artesian", "Strip",              "Semistrip"};

}  // namespace kelmo::model
