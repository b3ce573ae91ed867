#include "observations/Thinning.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kelmo::observations {

std::vector<Observation> Thin(const std::vector<Observation>& points, std::size_t maxCount) {
  if (points.size() <= maxCount) return points;
  const auto placeable = [](const Observation& point) {
    return point.Time > 0 && std::isfinite(point.Time);
  };
  // The points that have a place in log time: points itself when all have one (the
  // readers' usual case), so that a long record is not held twice.
  const bool allPlaced = std::all_of(points.begin(), points.end(), placeable);
  std::vector<Observation> copy;
  if (!allPlaced) {
    copy.reserve(static_cast<std::size_t>(std::count_if(points.begin(), points.end(), placeable)));
    std::copy_if(points.begin(), points.end(), std::back_inserter(copy), placeable);
  }
  const std::vector<Observation>& placed = allPlaced ? points : copy;
  const std::size_t n = placed.size();
  if (n <= maxCount) return placed;
  if (maxCount == 0) return {};
  if (maxCount == 1) return {placed.front()};

  // Log times are taken as they are needed; the same std::log of the same time gives the
  // same value each time, so the search is that over a table of them.
  const auto logTime = [&](std::size_t i) { return std::log(placed[i].Time); };
  std::vector<Observation> kept;
  kept.reserve(maxCount);
  kept.push_back(placed.front());
  const double first = logTime(0);
  const double step = (logTime(n - 1) - first) / static_cast<double>(maxCount - 1);
  std::size_t previous = 0;
  for (std::size_t k = 1; k + 1 < maxCount; ++k) {
    // Leave room after this pick for the maxCount - 1 - k points still to come.
    const std::size_t lo = previous + 1;
    const std::size_t hi = n - (maxCount - k);
    const double target = first + step * static_cast<double>(k);
    const auto begin = placed.begin();
    std::size_t at = static_cast<std::size_t>(
        std::lower_bound(
            begin + static_cast<std::ptrdiff_t>(lo), begin + static_cast<std::ptrdiff_t>(hi + 1),
            target, [](const Observation& point, double t) { return std::log(point.Time) < t; }) -
        begin);
    if (at > hi) at = hi;
    if (at > lo && target - logTime(at - 1) <= logTime(at) - target) --at;
    kept.push_back(placed[at]);
    previous = at;
  }
  kept.push_back(placed.back());
  return kept;
}

std::string ThinningMessage(std::size_t readCount, std::size_t shownCount, std::string_view name) {
  std::string text =
      "read " + std::to_string(readCount) + " observations, showing " + std::to_string(shownCount);
  if (!name.empty()) {
    constexpr std::size_t Widest = 77;
    const std::size_t room = Widest > text.size() + 2 ? Widest - text.size() - 2 : 0;
    text = std::string(name.substr(0, room)) + ": " + text;
  }
  return text;
}

}  // namespace kelmo::observations
