#pragma once
// The parameter slots of an aquifer model, their labels and defaults, and which slots
// each solution uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/Solution.h"

namespace kelmo::model {

// Slot 0 is the time of the last observed point; slots 1 to 9 are the parameters.
constexpr std::size_t SlotCount = 10;
using ParamSet = std::array<double, SlotCount>;
// One flag per slot (held by the user, free in a fit).
using SlotFlags = std::array<bool, SlotCount>;

namespace slot {
constexpr int LastObserved = 0, Trans = 1, Storage = 2, DischRate = 3, PiezDist = 4,
              Time = 5, LeakCoef = 6, BoundDist = 7, Width = 8, TransB = 9;
}  // namespace slot

// As the menu bar and the parameter file's messages write them.
constexpr std::array<std::string_view, 10> ParamLabel = {
    "",         "Trans",    "Storage",   "DischRate", "PiezDist",
    "Time",     "LeakCoef", "BoundDist", "Width",     "TransB"};

// The values a run starts from, whether or not the parameter file can be read: slot 0
// (the last observed time) 0, then Trans (m2/day), Storage, DischRate (m3/day),
// PiezDist (m), Time (days), LeakCoef (m), BoundDist (m), Width (m), TransB (m2/day).
inline constexpr ParamSet DefaultParams = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};

// Whether solution uses slot (1 to 9), before the abscissa is left out.
constexpr bool RelevantParam(SolutionType solution, int slotIndex) {
  if (slotIndex >= 1 && slotIndex <= 5) return true;
  switch (solution) {
    case DischargeBoundary:
    case RechargeBoundary: return slotIndex == slot::BoundDist;
    case Semibounded: return slotIndex == slot::BoundDist || slotIndex == slot::TransB;
    case LeakyArtesian: return slotIndex == slot::LeakCoef;
    case StripAquifer: return slotIndex == slot::Width;
    case SemiboundedStrip: return slotIndex == slot::Width || slotIndex == slot::TransB;
    default: return false;
  }
}

// A used slot that is not the curve's abscissa (Time in time mode, PiezDist against distance).
constexpr bool UsedParam(SolutionType solution, bool distanceMode, int slotIndex) {
  const int abscissa = distanceMode ? slot::PiezDist : slot::Time;
  return slotIndex != abscissa && RelevantParam(solution, slotIndex);
}

}  // namespace kelmo::model
