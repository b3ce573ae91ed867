#include "display/MenuBar.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/FixedPoint.h"

namespace kelmo::display {

namespace {

using platform::FormatFixed;
using platform::FrameBuffer;

// Field i (1 to 9) of the menu bar is written at (ParamFieldX[i], ParamFieldY[i] + 300).
constexpr std::array<int, 10> ParamFieldX = {0, 1, 161, 321, 481, 1, 161, 321, 481, 1};
constexpr std::array<int, 10> ParamFieldY = {0, 32, 32, 32, 32, 42, 42, 42, 42, 52};

// A prompt line at (1, 396), and where a second line of a prompt goes: inside the area
// each prompt clears, so it goes with the next redraw.
constexpr int PromptX = 1, PromptY = 396, PromptNoteY = 384;

// The fields stand 160 pixels apart, 20 glyphs: a text no wider ends before the next
// field begins (or, for the last of a row, at the screen's edge).
constexpr int FieldRoom = 160;

// v in exponent form with `decimals` digits after the point: 1.234E+20.
std::string FormatExponent(double v, int decimals) {
  char text[40];
  const auto result =
      std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, decimals);
  std::string written(text, result.ptr);
  for (char& c : written)
    if (c == 'e') c = 'E';
  return written;
}

void ClearArea(FrameBuffer& screen, int y1, int y2) {
  screen.SetFillStyle(0, colour::Black);
  screen.Bar(1, y1, 630, y2);
}

void DrawChoiceLines(FrameBuffer& screen, std::string_view firstLine,
                     std::string_view secondLine) {
  ClearArea(screen, 372, 406);
  screen.OutTextXY(PromptX, 396, firstLine);
  if (!secondLine.empty()) screen.OutTextXY(PromptX, 406, secondLine);
}

}  // namespace

std::string FormatParamValue(double v) {
  if (v < 0.001) return FormatFixed(v, 7, 9);  // zero and negative values too
  if (v < 0.1) return FormatFixed(v, 4, 6);
  if (v < 10) return FormatFixed(v, 2, 6);
  return FormatFixed(v, 0, 6);  // also NaN and infinity, which print as words
}

std::string ParamFieldText(int i, double v) {
  const std::size_t field = i >= 1 && i <= 9 ? static_cast<std::size_t>(i) : 1;
  const std::string label = std::string(model::ParamLabel[field]) + '=';
  const auto fits = [&](const std::string& text) {
    return static_cast<int>(text.size()) * 8 <= FieldRoom;
  };
  std::string text = label + FormatParamValue(v);
  // Too wide for its field: exponent form, with as many digits as the field has room for.
  for (int decimals = 3; !fits(text) && decimals >= 0; --decimals)
    text = label + FormatExponent(v, decimals);
  return text;
}

std::uint8_t ParamColour(int i, int selectedParam, model::SolutionType solution,
                         bool distanceMode, const model::SlotFlags& held) {
  if (i >= 0 && i <= 9 && held[i] && model::UsedParam(solution, distanceMode, i))
    return i == selectedParam ? HeldSelectedColour : HeldColour;
  if (i == selectedParam) return colour::LightRed;
  return model::UsedParam(solution, distanceMode, i) ? colour::Cyan : colour::LightGrey;
}

void DrawMenuBar(FrameBuffer& screen, const model::ParamSet& params, int selectedParam,
                 model::GraphType graphType, bool distanceMode, model::SolutionType solution,
                 const model::SlotFlags& held) {
  ClearArea(screen, 332, 372);
  for (std::size_t i = 1; i <= 9; ++i) {
    const std::string text = ParamFieldText(static_cast<int>(i), params[i]);
    screen.SetColor(
        ParamColour(static_cast<int>(i), selectedParam, solution, distanceMode, held));
    screen.OutTextXY(ParamFieldX[i], ParamFieldY[i] + 300, text);
  }
  screen.SetColor(colour::Cyan);
  screen.OutTextXY(1, 372, "1-Redraw graph");
  screen.OutTextXY(161, 372, distanceMode ? "2-Dist/Dd" : "2-Time/Dd");
  screen.OutTextXY(321, 372, model::SolutionMenuItem[solution]);
  screen.OutTextXY(481, 372, model::GraphMenuItem[graphType]);
  screen.OutTextXY(1, 384, "5-Change No. points plotted");
  screen.OutTextXY(321, 384, "6-Change adjustment");
  screen.OutTextXY(481, 384, "7-Write data file");
}

void DrawSolutionChoices(FrameBuffer& screen) {
  DrawChoiceLines(screen, "1-Theis  2-Discharge boundary  3-Recharge boundary  4-Semibounded",
                  "5-Leaky  6-Strip  7-Semibounded strip");
}

void DrawScaleChoices(FrameBuffer& screen) {
  DrawChoiceLines(screen, "1-Linear  2-Semilog  3-Log/Log  4-Root time/distance", "");
}

void ClearChoiceBar(FrameBuffer& screen) { ClearArea(screen, 372, 416); }

void DrawAdjustFactorPrompt(FrameBuffer& screen, double factor, bool refused) {
  ClearArea(screen, 372, 406);
  screen.OutTextXY(PromptX, PromptY,
                   "\x18 increase, \x19 decrease, currently " + FormatFixed(factor, 4, 6) +
                       " [Enter] to exit");
  // The line above runs off the screen long before a square overflows, so the refusal
  // gets a line of its own.
  if (refused) screen.OutTextXY(PromptX, PromptNoteY, "Too large to square");
}

void DrawPointsCountPrompt(FrameBuffer& screen, int count, std::optional<double> finishingTime) {
  ClearArea(screen, 372, 406);
  std::string tail;
  if (finishingTime) tail = ", finishing " + FormatFixed(*finishingTime, 2, 6) + " days";
  screen.OutTextXY(
      PromptX, PromptY,
      "\x18 \x19, " + std::to_string(count) + " values used" + tail + ", [Enter] to exit");
}

void DrawDerivativeSpacingPrompt(FrameBuffer& screen, double spacing) {
  ClearArea(screen, 372, 406);
  screen.OutTextXY(PromptX, PromptY,
                   "\x18 increase, \x19 decrease, derivative spacing L = " +
                       FormatFixed(spacing, 2, 4) + " log cycles [Enter] to exit");
}

}  // namespace kelmo::display
