#pragma once
// Straight-line (Cooper-Jacob) estimates of transmissivity and storage coefficient from
// the semilog slope of observed drawdowns: starting points for the fit where the match
// by eye leaves the least-squares surface flat.

#include <optional>
#include <span>

#include "fit/FitData.h"

namespace kelmo::fit {

struct StraightLineEstimate {
  double Trans;    // m2/day
  double Storage;  // -
};

// Fits s = a + ds*log10(t) by least squares to the given points (usable ones only) and
// returns T = 2.30 Q / (4 pi ds) and S = 2.25 T t0 / r^2, t0 the time where the line
// crosses s = 0. nullopt for fewer than 2 points at distinct times, a slope that is not
// positive, or a result that is not finite and positive.
std::optional<StraightLineEstimate> EstimateStraightLine(std::span<const Observation> points,
                                                         double distance, double dischRate);

// The same from the later half of the usable points of a well (at least 2), sorted by
// time: the part of a Theis curve where the straight line holds.
std::optional<StraightLineEstimate> EstimateFromLateTime(const WellObservations& well,
                                                         double dischRate);

}  // namespace kelmo::fit
