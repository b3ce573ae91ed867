#include "control/StartUp.h"

#include <cmath>

#include "control/DisplayFile.h"
#include "control/FitKeys.h"
#include "control/MainLoop.h"
#include "control/ModelState.h"
#include "control/ParameterFile.h"
#include "control/Settings.h"
#include "control/TitleScreen.h"

namespace kelmo::control {

RunEnd RunKelmo(Platform& platform) {
  ModelState state;
  return RunKelmo(platform, state);
}

RunEnd RunKelmo(Platform& platform, ModelState& state) {
  if (!ShowTitleScreen(platform.Console, platform.TextKeys)) return RunEnd::KeysExhausted;

  state.StepRatio = std::sqrt(std::sqrt(2.0));
  state.AdjustFactor = std::sqrt(2.0);
  state.SelectedParam = 1;
  Settings settings;
  ReadParameterFile(state, platform.Console, platform.Files, settings);
  HoldUsuallyHeld(state);
  state.ParamSet[model::slot::LastObserved] = 0;

  if (!state.DisplayFileName.empty() &&
      LoadDisplayFile(state, platform.Console, platform.TextKeys, platform.Files, settings,
                      platform.Clock ? *platform.Clock : platform::SteadyClock()) ==
          DisplayFileOutcome::KeysExhausted)
    return RunEnd::KeysExhausted;

  const RunEnd end = RunGraphScreen(state, platform);
  if (state.GraphicsOpen) CloseGraphics(state, platform.Screen);
  return end;
}

int ExitCode(RunEnd end) {
  switch (end) {
    case RunEnd::Finished: return 0;
    case RunEnd::GraphicsFailed: return 100;
    case RunEnd::KeysExhausted: return 2;
  }
  return 2;
}

}  // namespace kelmo::control
