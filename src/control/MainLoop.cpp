#include "control/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "control/AxesKey.h"
#include "control/BandContent.h"
#include "control/CurveSampling.h"
#include "control/DerivativeView.h"
#include "control/Figures.h"
#include "control/FitKeys.h"
#include "control/HelpKeys.h"
#include "control/History.h"
#include "control/PlotRanges.h"
#include "control/KeyReader.h"
#include "control/OutputGuard.h"
#include "control/Prompts.h"
#include "control/RankKeys.h"
#include "control/RecoveryView.h"
#include "control/SlugRecords.h"
#include "control/ScreensText.h"
#include "control/SaveKey.h"
#include "control/Refusal.h"
#include "control/TitleScreen.h"
#include "control/WellTables.h"
#include "control/Wells.h"
#include "control/WellsView.h"
#include "datafiles/DataFiles.h"
#include "display/GraphFrame.h"
#include "display/MenuBar.h"
#include "model/Parameters.h"
#include "model/Solution.h"
#include "solutions/SolutionTable.h"

namespace kelmo::control {

namespace {

model::MenuFields MenuFieldsFor(const ModelState& state) {
  return model::MenuFieldsOf(solutions::SolutionDescription(state.SolutionType),
                             state.DistanceMode);
}

// Moves the selection to the slot of the next (step 1) or previous (step -1) used field,
// in field order, wrapping between the first field and the last. A selection shown in no
// field steps as from the field of that number.
void StepSelection(ModelState& state, int step) {
  const model::MenuFields fields = MenuFieldsFor(state);
  constexpr int last = model::MenuFieldCount;
  int at = state.SelectedParam <= last ? state.SelectedParam : 0;
  for (int f = 1; f <= last; ++f)
    if (!fields[f].Label.empty() && fields[f].Slot == state.SelectedParam) at = f;
  for (int tries = 0; tries < last; ++tries) {
    at = step > 0 ? at % last + 1 : (at > 1 ? at - 1 : last);
    if (fields[at].Used) {
      state.SelectedParam = static_cast<std::uint8_t>(fields[at].Slot);
      return;
    }
  }
}

// The table-file failure: the text screen, the message and a key; then the graph again,
// with a line in the band, so that the model and the fit are not lost (the older files
// stay whole, the write having gone to a temporary file).
KeyEffect ReportDataFileFailure(GraphSession& session, const std::string& message) {
  CloseGraphics(session.State, session.Io.Screen);
  session.Io.Console.WriteLine(message);
  session.Io.Console.WriteLine("The file may be in use.");
  if (!PressAnyKey(session.Io.Console, session.Io.TextKeys)) return KeyEffect::KeysExhausted;
  std::string error;
  if (!session.Io.Screen.Open(error)) {
    session.Io.Console.WriteLine("Graphics error " + error);
    return KeyEffect::GraphicsFailed;
  }
  session.State.GraphicsOpen = true;
  session.State.KeyMessages.push_back(
      {message + "; the older file is kept", display::colour::LightRed});
  RedrawGraph(session.State, session.Io.Console, session.Io.Frame);
  return KeyEffect::RedrawFrame;
}

// What a successful key '7' wrote, in the order it wrote them.
std::string WrittenFilesLine(bool distanceMode) {
  return distanceMode ? "Wrote KelmoOut.csv, KelmoOut.txt"
                      : "Wrote KelmoOut.CTD, KelmoOut.csv, KelmoOut.txt, KelmoOut.CTN";
}

}  // namespace

fit::FitProgress FitProgressBand(GraphSession& session) {
  const double begun = session.Seconds();
  double shown = 0.0;
  bool any = false;
  return [&session, begun, shown, any](int evaluations) mutable {
    const double now = session.Seconds();
    if (now - begun < FitProgressDelay || (any && now - shown < FitProgressInterval)) return;
    shown = now;
    any = true;
    display::DrawBand(session.Io.Frame, {{FitProgressLine(evaluations, now - begun)}});
    // Shown at once, and the window's events taken so that it stays responsive.
    session.Io.Screen.Show();
    session.Io.Screen.Keys().KeyPressed();
  };
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CloseGraphics(ModelState& state, platform::Screen& screen) {
  screen.Close();
  state.GraphicsOpen = false;
}

void SelectPreviousParam(ModelState& state) { StepSelection(state, -1); }

void SelectNextParam(ModelState& state) { StepSelection(state, 1); }

std::string ChangeName(KeyCode pressed) {
  switch (pressed) {
    case key::Up: return "Up";
    case key::Down: return "Down";
    case key::TimeOrDistance: return "time/distance";
    case key::Solution: return "solution";
    case key::Scale: return "scale";
    case key::PointsCount: return "points";
    case key::Adjustment: return "step factor";
    case key::Fit: return "fit";
    case key::Hold: return "hold/free";
    case key::Rank:
    case key::RankUpper: return "model pick";
    case key::Axes:
    case key::AxesUpper: return "time axis";
    case key::NextWell:
    case key::NextWellUpper: return "well";
    case key::Derivative:
    case key::DerivativeUpper: return "derivative";
    case key::DerivativeSpacing:
    case key::DerivativeSpacingUpper: return "derivative spacing";
    default: break;
  }
  if (pressed > ' ' && pressed <= '~') return std::string("key ") + static_cast<char>(pressed);
  return "key";
}

namespace {

// The state as a snapshot of the record left it: the frame drawn again when it differs
// from the one on screen (with the ranges it had then), else the curve alone.
KeyEffect ShowSnapshot(GraphSession& session, const Snapshot& now, const Snapshot& target) {
  ModelState& state = session.State;
  RestoreSnapshot(state, target);
  if (!FrameChanged(now, target)) return KeyEffect::ReplotCurve;
  display::DrawGraphFrame(session.Io.Frame, state.GraphType, state.DistanceMode, state.PlotRange,
                          ScreenAbscissaTitle(state), ScreenOrdinateTitle(state.SolutionType),
                          ScreenSmallAbscissa(state));
  return KeyEffect::RedrawFrame;
}

// Keys U and R. With nothing to undo or redo the band says so and the curve is plotted
// again as it was.
KeyEffect UndoOrRedo(GraphSession& session, bool undo) {
  ModelState& state = session.State;
  const Snapshot now = TakeSnapshot(state);
  const std::optional<History::Step> step = undo ? session.Changes.Undo() : session.Changes.Redo();
  if (!step) {
    state.KeyMessages.push_back({undo ? "nothing to undo" : "nothing to redo"});
    return KeyEffect::ReplotCurve;
  }
  state.KeyMessages.push_back({undo ? UndoLine(*step) : RedoLine(*step)});
  return ShowSnapshot(session, now, undo ? step->Before : step->After);
}

// Carries out one key read by HandleKey.
KeyEffect CarryOutKey(GraphSession& session, KeyCode pressed);

}  // namespace

KeyEffect HandleKey(GraphSession& session) {
  ModelState& state = session.State;
  platform::FrameBuffer& frame = session.Io.Frame;
  platform::Keyboard& keys = session.Io.Screen.Keys();

  display::DrawMenuBar(frame, MenuFieldsFor(state),
                       solutions::SolutionDescription(state.SolutionType).MenuItem, state.ParamSet,
                       state.SelectedParam, state.GraphType, state.DistanceMode, state.Held);
  const std::vector<display::BandLine> band = BandOnScreen(state, session.Misfit);
  // What the band had no room for is written whole on the text screen.
  for (const std::string& cut : display::DrawBand(frame, band)) session.Io.Console.WriteLine(cut);
  DrawWellLegend(frame, state, band);
  const std::optional<KeyCode> read =
      ReadKeyCode(keys, CommandKeys() | RankKeys() | HelpKeys() | AxesKeys() | RecoveryKeys() |
                            UndoKeys() | SaveKeys() | TimeLagKeys());
  if (!read) return KeyEffect::KeysExhausted;
  const KeyCode pressed = *read;
  state.KeyRead = true;  // the start-up messages go
  state.KeyMessages.clear();

  switch (pressed) {
    case key::UndoFit:
    case key::UndoFitUpper: return UndoOrRedo(session, true);
    case key::Redo:
    case key::RedoUpper: return UndoOrRedo(session, false);
    case key::Save:
    case key::SaveUpper: SaveParameterFile(state, session.Io.Files); return KeyEffect::Nothing;
    // The selection alone: not a change to undo.
    case key::Left:
    case key::Right: return CarryOutKey(session, pressed);
    default: break;
  }
  const Snapshot before = TakeSnapshot(state);
  const KeyEffect effect = CarryOutKey(session, pressed);
  if (effect == KeyEffect::KeysExhausted || effect == KeyEffect::GraphicsFailed ||
      effect == KeyEffect::Quit)
    return effect;
  const Snapshot after = TakeSnapshot(state);
  if (ModelChanged(before, after)) session.Changes.Record(ChangeName(pressed), before, after);
  return effect;
}

namespace {

KeyEffect CarryOutKey(GraphSession& session, KeyCode pressed) {
  ModelState& state = session.State;
  platform::FrameBuffer& frame = session.Io.Frame;
  platform::Keyboard& keys = session.Io.Screen.Keys();
  const ReadKeyFn readKey = [&keys](const KeySet& accepted) { return ReadKeyCode(keys, accepted); };

  switch (pressed) {
    case key::Esc: return KeyEffect::Quit;
    case key::Up:
    case key::Down:
      if (!StepSelectedParam(state, pressed == key::Up)) return KeyEffect::Refused;
      return KeyEffect::ReplotCurve;
    case key::Left: SelectPreviousParam(state); return KeyEffect::Nothing;
    case key::Right: SelectNextParam(state); return KeyEffect::Nothing;
    case key::Figures: {
      OutputGuard files = GuardObservations(session.Io.Files, state);
      WriteFigures(state, frame, files);
      ReportKeptOutputs(files, state.KeyMessages);
      return KeyEffect::Nothing;
    }
    case key::Redraw: break;
    case key::TimeOrDistance: state.DistanceMode = !state.DistanceMode; break;
    case key::Solution: {
      const model::SolutionType before = state.SolutionType;
      if (!ChooseSolution(frame, state.SolutionType, readKey)) return KeyEffect::KeysExhausted;
      if (state.SolutionType != before) HoldUsuallyHeld(state);
      break;
    }
    case key::Scale:
      if (!ChooseGraphType(frame, state.GraphType, readKey)) return KeyEffect::KeysExhausted;
      break;
    case key::PointsCount: {
      const std::optional<int> count = PromptPointsCount(
          frame, state.PointsCount, state.StartTime, state.StepRatio, state.DistanceMode, readKey);
      if (!count) return KeyEffect::KeysExhausted;
      // The prompt only steps within 6 to 100 from the count it was given.
      state.PointsCount = static_cast<std::int16_t>(std::clamp(*count, -32768, MaxPointsCount));
      break;
    }
    case key::Adjustment: {
      const std::optional<double> factor = PromptAdjustFactor(frame, state.AdjustFactor, readKey);
      if (!factor) return KeyEffect::KeysExhausted;
      state.AdjustFactor = *factor;
      break;
    }
    case key::WriteData: {
      // No output takes the place of an observation file of line 16.
      OutputGuard files = GuardObservations(session.Io.Files, state);
      // The curve of the last pass, as the CurveTable holds it.
      const std::optional<std::string> failure = datafiles::WriteDataFiles(
          files, state.PointsCount, state.CurveTable, state.ParamSet, state.SolutionType,
          state.DistanceMode, ScreensReportLine(state));
      if (failure) return ReportDataFileFailure(session, *failure);
      state.KeyMessages.push_back(
          {WrittenFilesLine(state.DistanceMode), display::colour::LightGrey});
      {
        // The tables beside the specified files: their own line, and their own failure.
        std::string extra;
        if (WriteDerivativeTable(state, files)) extra += ", KelmoDerivative.csv";
        if (WriteWellTables(state, files) > 0) extra += ", KelmoOut_<n>.csv";
        if (ObservedShown(state)) {
          if (const auto fitFailure = WriteFitFile(files, state))
            state.KeyMessages.push_back({*fitFailure, display::colour::LightRed});
          else extra += ", KelmoFit.csv";
        }
        if (!extra.empty())
          state.KeyMessages.push_back({"Wrote" + extra.substr(1), display::colour::LightGrey});
      }
      ReportKeptOutputs(files, state.KeyMessages);
      break;
    }
    case key::Derivative:
    case key::DerivativeUpper:
      if (!ToggleDerivative(state)) return KeyEffect::Nothing;
      break;
    case key::DerivativeSpacing:
    case key::DerivativeSpacingUpper:
      if (!ChangeDerivativeSpacing(state, frame, readKey)) return KeyEffect::KeysExhausted;
      break;
    case key::Fit:
    case key::Hold:
      // Whether or not a value changed: the band says what the key did.
      HandleFitKey(state, pressed, FitProgressBand(session));
      return KeyEffect::ReplotCurve;
    case key::Rank:
    case key::RankUpper: {
      const model::SolutionType before = state.SolutionType;
      platform::Clock& clock = session.Io.Clock ? *session.Io.Clock : platform::SteadyClock();
      const RankOutcome outcome = HandleRankKey(state, {frame, readKey, clock, [&] {
                                                          session.Io.Screen.Show();
                                                          keys.KeyPressed();
                                                        }});
      if (outcome == RankOutcome::KeysExhausted) return KeyEffect::KeysExhausted;
      if (outcome == RankOutcome::Kept) return KeyEffect::Nothing;
      if (state.SolutionType == before) return KeyEffect::ReplotCurve;
      break;  // another solution: the frame again
    }
    case key::Axes:
    case key::AxesUpper:
      if (!SetAxesFromData(state)) return KeyEffect::Nothing;
      break;
    case key::NextWell:
    case key::NextWellUpper:
      if (!SelectNextWell(state)) return KeyEffect::Nothing;
      break;
    case key::RecoveryView:
    case key::RecoveryViewUpper:
      if (!CycleRecoveryView(state)) return KeyEffect::Nothing;
      break;
    case TimeLagEarlier:
    case TimeLagLater:
      if (!MoveTimeLagWindow(state, pressed == TimeLagEarlier)) return KeyEffect::Nothing;
      break;
    case key::Help:
    case key::HelpUpper:
    case key::HelpQuestion:
    case key::HelpF1: HandleHelpKey(state); return KeyEffect::Nothing;
    default: return KeyEffect::Nothing;  // not in the command set
  }
  RedrawGraph(state, session.Io.Console, frame);
  return KeyEffect::RedrawFrame;
}

}  // namespace

RunEnd CurveLoop(GraphSession& session) {
  ModelState& state = session.State;
  // The other wells' markers, for as long as the graph is worked on.
  WellsPlotter wells(session.Io.Frame);
  KeyEffect effect = KeyEffect::RedrawFrame;  // the frame RunGraphScreen drew
  for (;;) {
    if (effect == KeyEffect::RedrawFrame || effect == KeyEffect::ReplotCurve) {
      wells.Plot(state, session.Io.Console);
      PlotTimeLagLine(state, session.Io.Frame);
      SampleCurve(state, session.Io.Console, session.Plotter);
    }
    // The longest strip series of the pass, in one console line.
    FlushImageCounts(session.Io.Console);
    // A refused Up or Down leaves the curve drawn: no erase, no replot, the next key.
    do effect = HandleKey(session);
    while (effect == KeyEffect::Refused);
    if (effect == KeyEffect::KeysExhausted) return RunEnd::KeysExhausted;
    if (effect == KeyEffect::GraphicsFailed) return RunEnd::GraphicsFailed;
    if (effect == KeyEffect::ReplotCurve || effect == KeyEffect::Quit) {
      session.Plotter.EraseCurve(state.PointsCount);
      EraseDerivative(state, session.Plotter);
      wells.Erase();
    }
    if (effect == KeyEffect::Quit) return RunEnd::Finished;
  }
}

RunEnd RunGraphScreen(ModelState& state, Platform& outer) {
  // The strip series' progress lines, gathered to one a key.
  KeyConsole console(outer.Console);
  Platform platform{outer.Frame, console, outer.TextKeys, outer.Screen, outer.Files};
  std::string error;
  if (!platform.Screen.Open(error)) {
    platform.Console.WriteLine("Graphics error " + error);
    return RunEnd::GraphicsFailed;
  }
  state.GraphicsOpen = true;
  // The record of plotted markers lives as long as the screen.
  display::CurvePlotter plotter(platform.Frame);
  RedrawGraph(state, platform.Console, platform.Frame);
  GraphSession session{state, platform, plotter};
  return CurveLoop(session);
}

}  // namespace kelmo::control
