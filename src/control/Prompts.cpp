#include "control/Prompts.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "control/CurveSampling.h"
#include "display/MenuBar.h"
#include "fit/LogDerivative.h"
#include "solutions/SolutionTable.h"

namespace kelmo::control {

namespace {

using model::KeyCode;
using model::KeySet;
namespace key = model::key;

KeySet DigitsUpTo(char lastDigit) {
  KeySet set;
  for (char d = '1'; d <= lastDigit; ++d) set.set(static_cast<unsigned char>(d));
  return set;
}

KeySet PromptKeys() {
  KeySet set;
  set.set(key::Enter).set(key::Up).set(key::Down);
  return set;
}

// The next key of the set; keys outside it are passed over.
std::optional<KeyCode> ReadKeyOf(const ReadKeyFn& readKey, const KeySet& accepted) {
  for (;;) {
    const std::optional<KeyCode> key = readKey(accepted);
    if (!key || accepted.test(*key)) return key;
  }
}

// The digit picked on a choice bar already drawn, as 0 for "1".
std::optional<int> ChooseDigit(platform::FrameBuffer& screen, char lastDigit,
                               const ReadKeyFn& readKey) {
  const std::optional<KeyCode> key = ReadKeyOf(readKey, DigitsUpTo(lastDigit));
  if (!key) return std::nullopt;
  display::ClearChoiceBar(screen);
  return *key - '1';
}

}  // namespace

bool ChooseSolution(platform::FrameBuffer& screen, model::SolutionType& solution,
                    const ReadKeyFn& readKey) {
  const std::span<const solutions::SolutionEntry> table = solutions::SolutionTable();
  const int count = std::min(static_cast<int>(table.size()), display::MostSolutionChoices);
  std::vector<std::string_view> names;
  for (int i = 0; i < count; ++i) names.push_back(table[i].Info->ChoiceName);
  display::DrawSolutionChoices(screen, names);
  KeySet accepted = DigitsUpTo(static_cast<char>('0' + std::min(count, display::DigitChoices)));
  for (int i = display::DigitChoices; i < count; ++i) {
    const char letter = display::SolutionLetter(i);
    accepted.set(static_cast<unsigned char>(letter));
    accepted.set(static_cast<unsigned char>(letter - 'a' + 'A'));
  }
  const std::optional<KeyCode> key = ReadKeyOf(readKey, accepted);
  if (!key) return false;
  display::ClearChoiceBar(screen);
  int choice = *key - '1';
  if (*key >= 'a' && *key <= 'z') choice = display::DigitChoices + (*key - 'a');
  if (*key >= 'A' && *key <= 'Z') choice = display::DigitChoices + (*key - 'A');
  solution = static_cast<model::SolutionType>(choice);
  return true;
}

bool ChooseGraphType(platform::FrameBuffer& screen, model::GraphType& graphType,
                     const ReadKeyFn& readKey) {
  display::DrawScaleChoices(screen);
  const std::optional<int> choice =
      ChooseDigit(screen, static_cast<char>('0' + model::GraphTypeCount), readKey);
  if (!choice) return false;
  graphType = static_cast<model::GraphType>(*choice);
  return true;
}

std::optional<double> PromptAdjustFactor(platform::FrameBuffer& screen, double factor,
                                         const ReadKeyFn& readKey) {
  bool refused = false;
  for (;;) {
    display::DrawAdjustFactorPrompt(screen, factor, refused);
    const std::optional<KeyCode> key = ReadKeyOf(readKey, PromptKeys());
    if (!key) return std::nullopt;
    if (*key == key::Enter) return factor;
    const double next = *key == key::Up ? factor * factor : std::sqrt(factor);
    refused = *key == key::Up && !std::isfinite(next);
    if (std::isfinite(next)) factor = next;
  }
}

std::optional<int> PromptPointsCount(platform::FrameBuffer& screen, int count, double startTime,
                                     double stepRatio, bool distanceMode,
                                     const ReadKeyFn& readKey) {
  for (;;) {
    std::optional<double> finishing;
    if (!distanceMode) finishing = LastSampleTime(startTime, stepRatio, count);
    display::DrawPointsCountPrompt(screen, count, finishing);
    const std::optional<KeyCode> key = ReadKeyOf(readKey, PromptKeys());
    if (!key) return std::nullopt;
    if (*key == key::Enter) return count;
    if (*key == key::Up && count < MostPromptedPoints) ++count;
    if (*key == key::Down && count > FewestPromptedPoints) --count;
  }
}

std::optional<double> PromptDerivativeSpacing(platform::FrameBuffer& screen, double spacing,
                                              const ReadKeyFn& readKey) {
  // Whole steps are counted, so that 0.05 added four times is the 0.2 typed in a file.
  const int lastStep = static_cast<int>(std::lround(MaxDerivativeSpacing / DerivativeSpacingStep));
  const double start = std::isnan(spacing) ? fit::DefaultDerivativeSpacing
                                           : std::clamp(spacing, 0.0, MaxDerivativeSpacing);
  int step = static_cast<int>(std::lround(start / DerivativeSpacingStep));
  for (;;) {
    const double value = step / static_cast<double>(lastStep) * MaxDerivativeSpacing;
    display::DrawDerivativeSpacingPrompt(screen, value);
    const std::optional<KeyCode> key = ReadKeyOf(readKey, PromptKeys());
    if (!key) return std::nullopt;
    if (*key == key::Enter) return value;
    if (*key == key::Up && step < lastStep) ++step;
    if (*key == key::Down && step > 0) --step;
  }
}

}  // namespace kelmo::control
