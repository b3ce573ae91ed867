#include "control/BandContent.h"

#include <algorithm>
#include <string>

#include "control/DerivativeView.h"
#include "control/FitKeys.h"
#include "control/WellsView.h"

namespace kelmo::control {

namespace {

// At most six start-up messages, then a line for the rest.
constexpr int MaxStartupRows = 6;

void AppendStartupMessages(const ModelState& state, std::vector<display::BandLine>& lines) {
  if (state.KeyRead || state.StartupMessages.empty()) return;
  const int free = display::BandRows - static_cast<int>(lines.size());
  if (free <= 0) return;
  const int count = static_cast<int>(state.StartupMessages.size());
  // All of them when they fit in six rows and the room left; otherwise as many as the
  // rows allow but one, and that one counts the rest.
  const bool all = count <= std::min(free, MaxStartupRows);
  const int shown = all ? count : std::min(free, MaxStartupRows + 1) - 1;
  for (int i = 0; i < shown; ++i)
    lines.push_back({state.StartupMessages[i], display::colour::LightGrey});
  if (!all)
    lines.push_back({"and " + std::to_string(count - shown) + " more", display::colour::LightGrey});
}

}  // namespace

std::vector<display::BandLine> ComposeBand(const ModelState& state) {
  MisfitCache once;
  return ComposeBand(state, once);
}

std::vector<display::BandLine> ComposeBand(const ModelState& state, MisfitCache& cache) {
  std::vector<display::BandLine> lines = state.KeyMessages;
  AppendFitLines(state, cache, lines);
  AppendDerivativeLine(state, lines);
  AppendWellLegend(state, lines);
  AppendStartupMessages(state, lines);
  return lines;
}

}  // namespace kelmo::control
