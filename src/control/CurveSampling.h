#pragma once
// Where a curve is sampled and which round-numbered axis ranges frame it.

#include "control/ModelState.h"
#include "display/Markers.h"
#include "platform/Console.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

// Ratio between successive sample distances of a distance curve.
constexpr double DistanceStepRatio = 1.3;

// ComputeDrawdown for the state's solution and parameters at distance r (m) and time
// t (days); NaN for "no drawdown". The strip series' progress lines go to console.
double Drawdown(const ModelState& state, platform::Console& console, double r, double t);

// Sets XStart, XEnd, YTop and PlotRange (and may raise PointsCount), then draws the frame.
void RedrawGraph(ModelState& state, platform::Console& console, platform::FrameBuffer& screen);

// Plots the observed points (time mode), then computes, plots and stores PointsCount samples.
void SampleCurve(ModelState& state, platform::Console& console, display::CurvePlotter& plotter);

// Raises PointsCount (to 100 at most) until the last sample time reaches tLast.
void ExtendToObserved(ModelState& state, double tLast);

// Distance mode: StartDistance doubled once beyond the last distance evaluated.
double DistanceEnd(const ModelState& state, platform::Console& console);

// The drawdown at the late (time) or near (distance) end of the range, at least 0.001 m.
double TopDrawdown(const ModelState& state, platform::Console& console);

// The left end of a logarithmic abscissa.
double LogAxisStart(const ModelState& state, platform::Console& console, double x);

// Powers of ten from 1e-10 up, compared as the doubles nearest the true powers.
// PowerFloor: the largest not above 1.01 x. PowerCeil: the smallest not below x.
// NiceCeil: the smallest whole multiple (1 to 10) of the power just below x that is not
// below x. Beyond the table (and for NaN) they give its first or last entry.
double PowerFloor(double x);
double PowerCeil(double x);
double NiceCeil(double x);

}  // namespace kelmo::control
