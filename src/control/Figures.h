#pragma once
// Figures of the graph for reports: key 0 writes the screen as it stands and the vector
// figure of the same plot; kelmo-headless --figure writes the vector figure in batch.

#include <optional>
#include <string>

#include "control/ModelState.h"
#include "display/Figure.h"
#include "platform/CairoFigure.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

inline constexpr const char* ScreenFigureName = "KelmoOut.png";
inline constexpr const char* SvgFigureName = "KelmoOut.svg";
inline constexpr const char* PdfFigureName = "KelmoOut.pdf";

// Samples of the figure's model line over the plot range.
constexpr int FigureCurveSamples = 400;

// What the figure shows of the state: the model sampled densely over the plot range,
// in time mode at PiezDist and in distance mode at Time, as the screen computes it; the
// observed points where the screen shows them (time mode); a legend of the solution and
// its used parameters with units and, while the last fit is current, the standard
// errors and the misfit of that fit.
display::FigureContent FigureContentOf(const ModelState& state);

// The frame of the state's scale, abscissa and plot range with FigureContentOf on it.
display::Figure FigureOf(const ModelState& state);

// Renders the state's figure and replaces name with it. False when either step fails
// (name is then as it was).
bool WriteFigureFile(platform::FileSystem& files, const std::string& name,
                     platform::FigureFormat format, const ModelState& state);

// Key 0: screen to KelmoOut.png as it stands, then the vector figure to KelmoOut.svg and
// KelmoOut.pdf, each replaced whole. Each failure, and a line naming the files written,
// go to state.KeyMessages for the band.
void WriteFigures(ModelState& state, const platform::FrameBuffer& screen,
                  platform::FileSystem& files);

}  // namespace kelmo::control
