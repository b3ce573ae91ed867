#include "datafiles/Report.h"

#include <array>
#include <string_view>

#include "platform/FixedPoint.h"

namespace kelmo::datafiles {

namespace {

using namespace solutions;

constexpr std::array<std::string_view, SolutionCount> SolutionName = {
    "Theis", "Discharge boundary", "Recharge boundary", "Semibounded",
    "Leaky artesian", "Strip", "Semistrip"};

std::string Metres(double value) { return platform::FormatFixed(value, 2, 4); }

}  // namespace

std::string ReportText(std::uint8_t solutionType, const ParamSet& params) {
  // The solution type is 0 to 6 throughout the program; anything else is named as
  // unknown and listed with the lines every solution has.
  const bool known = solutionType < SolutionCount;
  const std::string_view name = known ? SolutionName[solutionType] : "unknown";

  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line("   Aquifer drawdown simulation produced by Kelmo");
  line("   The units are days and metres");
  line("Solution type: " + std::string(name));
  line("Variable values are below:");
  line("Transmissivity=" + Metres(params[slot::Trans]) +
       ", storage coefficient=" + platform::FormatFixed(params[slot::Storage], 8, 10) + ",");
  switch (solutionType) {
    case DischargeBoundary:
    case RechargeBoundary:
      line("boundary distance=" + Metres(params[slot::BoundDist]) + ",");
      break;
    case Semibounded:
    case SemiboundedStrip:
      // The semibounded report lists T2 but not the boundary distance it also uses.
      line("T2=" + Metres(params[slot::TransB]) + ",");
      break;
    case LeakyArtesian:
      line("leakage coefficient=" + Metres(params[slot::LeakCoef]) + ",");
      break;
    default: break;
  }
  if (solutionType == StripAquifer || solutionType == SemiboundedStrip)
    line("strip width=" + Metres(params[slot::Width]) + ",");
  line("Q=" + Metres(params[slot::DischRate]) + ", R=" + Metres(params[slot::PiezDist]) +
       ", duration of discharge=" + platform::FormatFixed(params[slot::Time], 3, 5));
  return text;
}

}  // namespace kelmo::datafiles
