// Fuzzes the text reader: any bytes as an observations file, then thinned as the screen
// would show them. Every message must fit a screen line and every point be finite.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "observations/TextObservations.h"
#include "observations/Thinning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelmo::observations;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)LooksLikeText(bytes);
  const auto read = ReadTextObservations(bytes);
  for (const auto& message : read.Messages)
    if (message.size() >= 78) std::abort();
  if (read.Failure && (read.Failure->size() >= 78 || !read.Series.empty())) std::abort();
  for (const auto& series : read.Series) {
    double previous = -INFINITY;
    for (const auto& point : series.Points) {
      if (!std::isfinite(point.Time) || !std::isfinite(point.Drawdown) || point.Time <= 0 ||
          point.Time < previous)
        std::abort();
      previous = point.Time;
    }
    if (Thin(series.Points).size() > ShownObservations) std::abort();
  }
  return 0;
}
