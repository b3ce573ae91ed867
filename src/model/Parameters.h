#pragma once
// The parameter slots of an aquifer model, their labels and defaults, and which slots
// each of the seven image-well solutions uses, all formed from the solutions' descriptions
// (model/Solution.h).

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
constexpr int LastObserved = 0, Trans = 1, Storage = 2, DischRate = 3, PiezDist = 4, Time = 5,
              LeakCoef = 6, BoundDist = 7, Width = 8, TransB = 9;
}  // namespace slot
static_assert(slot::Trans == param::Trans.Slot && slot::Storage == param::Storage.Slot &&
              slot::DischRate == param::DischRate.Slot && slot::PiezDist == param::PiezDist.Slot &&
              slot::Time == param::Time.Slot && slot::LeakCoef == param::LeakCoef.Slot &&
              slot::BoundDist == param::BoundDist.Slot && slot::Width == param::Width.Slot &&
              slot::TransB == param::TransB.Slot);

namespace detail {
constexpr std::array<std::string_view, SlotCount> SlotLabels() {
  std::array<std::string_view, SlotCount> labels{};
  for (std::size_t i = 0; i < SlotCount; ++i) labels[i] = SlotParams[i].Label;
  return labels;
}
constexpr ParamSet SlotDefaults() {
  ParamSet values{};
  for (std::size_t i = 0; i < SlotCount; ++i) values[i] = SlotParams[i].Default;
  return values;
}
}  // namespace detail
static_assert(SlotParams.size() == SlotCount);

// As the menu bar and the parameter file's messages write them (the labels of the slots'
// own parameters, model/ParamInfo.h).
constexpr std::array<std::string_view, SlotCount> ParamLabel = detail::SlotLabels();

// The values a run starts from, whether or not the parameter file can be read: slot 0
// (the last observed time) 0, then the defaults of the slots' own parameters.
inline constexpr ParamSet DefaultParams = detail::SlotDefaults();

// Whether solution (one of the seven) uses slot (1 to 9), before the abscissa is left out.
constexpr bool RelevantParam(SolutionType solution, int slotIndex) {
  if (slotIndex < 1 || slotIndex >= static_cast<int>(SlotCount)) return false;
  if (solution >= SolutionCount) return false;
  return ParamInSlot(StandardSolutions[solution], slotIndex) != nullptr;
}

// A used slot that is not the curve's abscissa (Time in time mode, PiezDist against distance).
constexpr bool UsedParam(SolutionType solution, bool distanceMode, int slotIndex) {
  const int abscissa = distanceMode ? slot::PiezDist : slot::Time;
  return slotIndex != abscissa && RelevantParam(solution, slotIndex);
}

}  // namespace kelmo::model
