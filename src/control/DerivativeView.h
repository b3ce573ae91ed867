#pragma once
// The diagnostic log-derivative ds/d ln t on the graph (key D) and its spacing (key L):
// the data's derivative as open light magenta squares, the model's at the curve's sample
// times as yellow squares, both on the drawdown axes, which then also span them. With it
// on, key 7 also writes the derivative table and the figure gets both series.

#include <optional>
#include <string>
#include <vector>

#include "control/ModelState.h"
#include "control/Prompts.h"
#include "display/Band.h"
#include "display/Figure.h"
#include "display/Markers.h"
#include "fit/DerivativeData.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

// Legend names of the two figure series.
inline constexpr const char* ObservedDerivativeName = "ds/d ln t observed";
inline constexpr const char* ModelDerivativeName = "ds/d ln t model";
// Samples of the model's derivative line in a figure.
constexpr int FigureDerivativeSamples = 241;

// Whether the derivative is on the graph: switched on, and drawdown against time.
bool DerivativeShown(const ModelState& state);

// The observed points the graph shows: the selected well's (none when it shows none), in
// file order.
const std::vector<model::Observation>& ShownObservations(const ModelState& state);

// Key D. In time mode it switches the derivative and returns true: the graph is then
// redrawn, as after keys 1 to 7. In distance mode it changes nothing, says in the band
// that the derivative needs time mode and returns false: the curve stays as it is.
bool ToggleDerivative(ModelState& state);

// Key L: the spacing prompt; true when a spacing was confirmed (the graph is then
// redrawn), false when the keys ran out first.
bool ChangeDerivativeSpacing(ModelState& state, platform::FrameBuffer& screen,
                             const ReadKeyFn& readKey);

// yTop, or the largest finite derivative the graph shows when that is larger: the data's
// and the model's at the curve's PointsCount sample times.
double DerivativeTop(const ModelState& state, double yTop);

// When shown: the data's derivative, then the model's at the curve's sample times (the
// same repeated products as the curve's), each point placed like a curve point. Called
// after the observed points and before the curve, so that erasing the curve and then
// the derivative gives back the frame.
void PlotDerivatives(const ModelState& state, display::CurvePlotter& plotter);

// Takes the model derivative's markers off; called right after EraseCurve.
void EraseDerivative(const ModelState& state, display::CurvePlotter& plotter);

// The band line "Derivative ds/d ln t on, L = 0.20 (key L)" while it is shown.
void AppendDerivativeLine(const ModelState& state, std::vector<display::BandLine>& lines);

// Key 7, after the specified files: KelmoDerivative.csv for the shown observations at
// PiezDist, when the derivative is shown. A failure is said in the band; the run goes on.
bool WriteDerivativeTable(ModelState& state, platform::FileSystem& files);

// When shown: the data's derivative as markers and the model's as a line sampled
// FigureDerivativeSamples times across the abscissa range (evenly on the scale's own
// abscissa), under the names above.
void AddDerivativeToFigure(const ModelState& state, display::FigureContent& content);

}  // namespace kelmo::control
