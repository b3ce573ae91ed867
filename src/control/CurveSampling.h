#pragma once
// Where a curve is sampled: the drawdown of the state's model at each sample, plotted and
// stored in the curve table.

#include "control/ModelState.h"
#include "display/Markers.h"
#include "platform/Console.h"

namespace kelmo::control {

// Ratio between successive sample distances of a distance curve.
constexpr double DistanceStepRatio = 1.3;

// ComputeDrawdown for the state's solution and parameters at distance r (m) and time
// t (days); NaN for "no drawdown". The strip series' progress lines go to console.
double Drawdown(const ModelState& state, platform::Console& console, double r, double t);

// The time of the last of pointsCount samples, startTime * stepRatio^(pointsCount - 1).
double LastSampleTime(double startTime, double stepRatio, int pointsCount);
double LastSampleTime(const ModelState& state);

// Plots the observed points (time mode), then computes, plots and stores PointsCount samples.
void SampleCurve(ModelState& state, platform::Console& console, display::CurvePlotter& plotter);

}  // namespace kelmo::control
