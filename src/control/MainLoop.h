#pragma once
// The graphics phase: open the screen, draw the graph, then one pass per command key.

#include "control/StartUp.h"
#include "control/ModelState.h"
#include "display/Markers.h"

namespace kelmo::control {

// Opens the graphics screen, draws the graph and runs the curve loop until Esc. Returns
// GraphicsFailed when the screen cannot be opened ("Graphics error " on the console),
// Finished after Esc or after the data-file failure (the screen is then closed already),
// KeysExhausted when the keys ran out.
RunEnd RunGraphScreen(ModelState& state, Platform& platform);

// The graph being worked on: the state, the platform and the record of plotted markers.
struct GraphSession {
  ModelState& State;
  Platform& Io;  // console, keyboards, screen and files
  display::CurvePlotter& Plotter;
};

RunEnd CurveLoop(GraphSession& session);

// Refused: an Up or Down that would have lost the parameter; nothing changed, and the
// curve loop reads the next key on the same pass.
enum class KeyOutcome { Continue, Quit, DataFilesFailed, KeysExhausted, Refused };

// Draws the menu bar, reads one command key into pressed and carries it out.
KeyOutcome HandleKey(GraphSession& session, KeyCode& pressed);

// Move SelectedParam to the slot of the previous or next menu field that the solution
// uses and that is not the abscissa, in field order (for the seven image-well solutions,
// slot order), wrapping between the first field and the last.
void SelectPreviousParam(ModelState& state);
void SelectNextParam(ModelState& state);

// CloseGraphics: the text screen shows again.
void CloseGraphics(ModelState& state, platform::Screen& screen);

}  // namespace kelmo::control
