#pragma once
// The wells' screens as the output files and the band state them, for a solution that
// reads them (a partially penetrating well): one line of KelmoFit.csv and one of the
// report, written only when a screen is set, so that every other run's files stay as they
// were; and the band's line when a screen reaches below the aquifer's base, where the
// solution has no drawdown.

#include <optional>
#include <string>

#include <vector>

#include "control/ModelState.h"
#include "display/Band.h"

namespace kelmo::control {

// "well 0 to 8 m; piezometer at 14 m": the pumped well's screen and the piezometer of the
// curve, or with several wells each well's by its name ("P1 at 14 m"), an unset one as
// "whole b". nullopt when the state's solution reads no screens or none is set.
std::optional<std::string> ScreensText(const ModelState& state);

// KelmoFit.csv's row: "screens,<ScreensText>,,m" and CR LF; empty when ScreensText is none.
std::string ScreensFitRow(const ModelState& state);

// The report's line: "Screens: <ScreensText>" and CR LF; empty when ScreensText is none.
std::string ScreensReportLine(const ModelState& state);

// "Well screen below the base b = 20 m: no drawdown" (or a piezometer's, named by its well
// with several), in yellow, once for the first screen that reaches below the thickness b
// of the solution's slot; nothing when every screen is inside it or the solution reads
// none. Under those rows also a grey line when the `aquifer thickness` or `anisotropy`
// setting differs from b or Kz/Kr of the parameter lines, which the rows use instead.
void AppendScreenLine(const ModelState& state, std::vector<display::BandLine>& lines);

}  // namespace kelmo::control
