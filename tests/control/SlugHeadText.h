#pragma once
// A slug record written as a text file for the program: time in seconds or minutes, heads
// above static in metres (H0 times H/H0), after the comment lines given.

#include <cstdio>
#include <string>

#include "fit/FitData.h"

namespace kelmo::control::test {

enum class SlugTime { Seconds, Minutes };

inline std::string HeadFile(const std::string& comments, const fit::WellObservations& well,
                            double h0, SlugTime time = SlugTime::Minutes) {
  const bool seconds = time == SlugTime::Seconds;
  std::string text = comments + (seconds ? "time (s)" : "time (min)") + ",head change (m)\n";
  const double perDay = seconds ? 86400 : 1440;
  char line[96];
  for (const auto& p : well.Points) {
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", p.Time * perDay, p.Drawdown * h0);
    text += line;
  }
  return text;
}

}  // namespace kelmo::control::test
