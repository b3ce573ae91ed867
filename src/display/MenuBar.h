#pragma once
// The menu bar under the plot box, and the choice bars and value prompts of keys 3 to 6.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "display/Layout.h"
#include "platform/FrameBuffer.h"
#include "model/Keys.h"
#include "model/Parameters.h"
#include "model/Scale.h"
#include "model/Solution.h"

namespace kelmo::display {

using model::KeyCode;
using model::KeySet;
// Waits for a key of the set; nullopt when the keys have run out.
using ReadKeyFn = std::function<std::optional<KeyCode>(const KeySet&)>;

std::string FormatParamValue(double v);
std::uint8_t ParamColour(int i, int selectedParam, model::SolutionType solution,
                         bool distanceMode);
void DrawMenuBar(platform::FrameBuffer& screen, const model::ParamSet& params,
                 int selectedParam, model::GraphType graphType, bool distanceMode,
                 model::SolutionType solution);

// Each returns false only when the keys ran out before a choice was made.
bool ChooseSolution(platform::FrameBuffer& screen, model::SolutionType& solution,
                    const ReadKeyFn& readKey);
bool ChooseGraphType(platform::FrameBuffer& screen, model::GraphType& graphType,
                     const ReadKeyFn& readKey);
// The factor after the user's squarings and roots; it stays finite.
std::optional<double> PromptAdjustFactor(platform::FrameBuffer& screen, double factor,
                                         const ReadKeyFn& readKey);
std::optional<int> PromptPointsCount(platform::FrameBuffer& screen, int count,
                                     double startTime, double stepRatio, bool distanceMode,
                                     const ReadKeyFn& readKey);

}  // namespace kelmo::display
