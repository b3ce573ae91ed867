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
  if (state.LastKey || state.StartupMessages.empty()) return;
  const int free = display::BandRows - static_cast<int>(lines.size());
  const int count = static_cast<int>(state.StartupMessages.size());
  if (free <= 0) return;
  const int rows = std::min(free, MaxStartupRows + 1);
  const int shown = count <= rows ? count : rows - 1;
  for (int i = 0; i < shown; ++i) lines.push_back({state.StartupMessages[i], display::colour::LightGrey});
  if (shown < count)
    lines.push_back({"and " + std::to_string(count - shown) + " more", display::colour::LightGrey});
}

}  // namespace

std::vector<display::BandLine> ComposeBand(const ModelState& state) {
  std::vector<display::BandLine> lines = state.KeyMessages;
  AppendFitLines(state, lines);
  AppendDerivativeLine(state, lines);
  AppendWellLegend(state, lines);
  AppendStartupMessages(state, lines);
  return lines;
}

}  // namespace kelmo::control
