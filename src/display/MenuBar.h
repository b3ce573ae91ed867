#pragma once
// The menu bar under the plot box, and the choice bars and value prompts of keys 3 to 6.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "display/Layout.h"
#include "platform/FrameBuffer.h"
#include "model/Parameters.h"
#include "model/Scale.h"
#include "model/Solution.h"

namespace kelmo::display {

std::string FormatParamValue(double v);

// A parameter the fit holds (per slot, held[i]) and the solution uses is drawn in a
// colour of its own: yellow, or light magenta while it is the selected one. Every other
// field keeps light red, cyan or light grey.
constexpr std::uint8_t HeldColour = 14, HeldSelectedColour = 13;

// The text of field i (1 to 9), label, "=" and value: the value as FormatParamValue
// writes it when the text fits its field (20 glyphs: the fields stand 160 pixels
// apart), otherwise in exponent form (1.234E+20), with fewer digits as the room needs.
std::string FieldText(std::string_view label, double v);
// The same for the label of slot i's own parameter.
std::string ParamFieldText(int i, double v);
// The colour of a field: its slot held, selected, used or none of these.
std::uint8_t FieldColour(const model::MenuField& field, int selectedParam,
                         const model::SlotFlags& held = {});
// The colour of field i for one of the seven image-well solutions.
std::uint8_t ParamColour(int i, int selectedParam, model::SolutionType solution, bool distanceMode,
                         const model::SlotFlags& held = {});

// The menu bar: the fields as the solution lays them out (model::MenuFieldsOf), each with
// its slot's value from params, and the key legend, solutionItem naming key 3. Fields 1
// to 9 stand in three rows of four from (1, 332) (the ninth opens the third row); fields
// 10 to 12 complete the third row at x 161, 321 and 481.
void DrawMenuBar(platform::FrameBuffer& screen, const model::MenuFields& fields,
                 std::string_view solutionItem, const model::ParamSet& params, int selectedParam,
                 model::GraphType graphType, bool distanceMode, const model::SlotFlags& held = {});
// The same for one of the seven image-well solutions.
void DrawMenuBar(platform::FrameBuffer& screen, const model::ParamSet& params, int selectedParam,
                 model::GraphType graphType, bool distanceMode, model::SolutionType solution,
                 const model::SlotFlags& held = {});

// The choice bars of keys 3 and 4 and the prompts of keys 5 and 6, drawn over the area
// below the plot box (y 372 to 406, which they clear first). The key loops that answer
// them belong to program control.
// names[i] is chosen by digit i + 1 for the first seven, four on the first line and
// three on the second; any further ones are listed in the band, chosen by the letters
// from 'a' on (SolutionLetter).
void DrawSolutionChoices(platform::FrameBuffer& screen, std::span<const std::string_view> names);
// The seven image-well solutions alone.
void DrawSolutionChoices(platform::FrameBuffer& screen);
constexpr int DigitChoices = 7;
// The letter of choice i (DigitChoices and on), lower case.
constexpr char SolutionLetter(int i) { return static_cast<char>('a' + (i - DigitChoices)); }
// The most choices: seven digits and the 26 letters.
constexpr int MostSolutionChoices = DigitChoices + 26;
void DrawScaleChoices(platform::FrameBuffer& screen);
// After a choice: y 372 to 416 is cleared, legend row included, until the next redraw.
void ClearChoiceBar(platform::FrameBuffer& screen);
// refused: the last Up would have left the double range; a note says so.
void DrawAdjustFactorPrompt(platform::FrameBuffer& screen, double factor, bool refused);
// finishingTime (days), shown when given: the last sample time of a time curve of count
// samples.
void DrawPointsCountPrompt(platform::FrameBuffer& screen, int count,
                           std::optional<double> finishingTime);

// The prompt of key L: the log-derivative's spacing in log10 cycles of time, in the same
// place and style as the adjustment prompt.
void DrawDerivativeSpacingPrompt(platform::FrameBuffer& screen, double spacing);

}  // namespace kelmo::display
