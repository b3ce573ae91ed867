#pragma once
// The key loops of the choice bars (keys 3 and 4) and of the value prompts (keys 5 and 6),
// with their value rules; the graph display draws what they show.

#include <functional>
#include <optional>

#include "model/Keys.h"
#include "model/Scale.h"
#include "model/Solution.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

// Waits for a key of the set; nullopt when the keys have run out.
using ReadKeyFn = std::function<std::optional<model::KeyCode>(const model::KeySet&)>;

// The fewest and the most curve points the key 5 prompt steps between.
constexpr int FewestPromptedPoints = 6, MostPromptedPoints = 100;

// Digits 1 to 7 pick the solution (the solution table's first seven; letters from 'a', in
// either case, pick any further ones), 1 to 4 the scale; other keys are passed over. Each
// returns false only when the keys ran out before a choice was made, leaving the value.
bool ChooseSolution(platform::FrameBuffer& screen, model::SolutionType& solution,
                    const ReadKeyFn& readKey);
bool ChooseGraphType(platform::FrameBuffer& screen, model::GraphType& graphType,
                     const ReadKeyFn& readKey);

// Up squares the factor and Down takes its square root, until Enter. A square that would
// not be finite is refused (the factor keeps its value), so the factor stays finite.
std::optional<double> PromptAdjustFactor(platform::FrameBuffer& screen, double factor,
                                         const ReadKeyFn& readKey);

// Up and Down step the count by one within FewestPromptedPoints to MostPromptedPoints,
// until Enter. A count given outside those limits is only stepped back towards them.
std::optional<int> PromptPointsCount(platform::FrameBuffer& screen, int count, double startTime,
                                     double stepRatio, bool distanceMode, const ReadKeyFn& readKey);

// Up and Down step the log-derivative's spacing by DerivativeSpacingStep within 0 to
// MaxDerivativeSpacing (log10 cycles of time), until Enter. A spacing given off that grid
// starts from the nearest step inside the limits; a NaN from the default.
constexpr double DerivativeSpacingStep = 0.05, MaxDerivativeSpacing = 1;
std::optional<double> PromptDerivativeSpacing(platform::FrameBuffer& screen, double spacing,
                                              const ReadKeyFn& readKey);

}  // namespace kelmo::control
