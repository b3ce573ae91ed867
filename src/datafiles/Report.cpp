#include "datafiles/Report.h"

#include <array>
#include <string_view>

#include "platform/FixedPoint.h"

namespace kelmo::datafiles {

namespace {

using namespace model;

std::string Metres(double value) { return platform::FormatFixed(value, 2, 4); }

}  // namespace

std::string ReportText(SolutionType solution, const ParamSet& params) {
  const std::string_view name = SolutionReportName[solution];

  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line("   Aquifer drawdown simulation produced by Kelmo");
  line("   The units are days and metres");
  line("Solution type: " + std::string(name));
  line("Variable values are below:");
  line("Transmissivity=" + Metres(params[slot::Trans]) +
       ", storage coefficient=" + platform::FormatFixed(params[slot::Storage], 8, 10) + ",");
  switch (solution) {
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
  if (solution == StripAquifer || solution == SemiboundedStrip)
    line("strip width=" + Metres(params[slot::Width]) + ",");
  line("Q=" + Metres(params[slot::DischRate]) + ", R=" + Metres(params[slot::PiezDist]) +
       ", duration of discharge=" + platform::FormatFixed(params[slot::Time], 3, 5));
  return text;
}

}  // namespace kelmo::datafiles
