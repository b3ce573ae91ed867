#include "display/MenuBar.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "display/Band.h"
#include "platform/FixedPoint.h"

namespace kelmo::display {

namespace {

using platform::FormatFixed;
using platform::FrameBuffer;

// Field i (1 to 12) of the menu bar is written at (ParamFieldX[i], ParamFieldY[i] + 300).
constexpr std::array<int, model::MenuFieldCount + 1> ParamFieldX = {
    0, 1, 161, 321, 481, 1, 161, 321, 481, 1, 161, 321, 481};
constexpr std::array<int, model::MenuFieldCount + 1> ParamFieldY = {0,  32, 32, 32, 32, 42, 42,
                                                                    42, 42, 52, 52, 52, 52};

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

// Whether a fixed-point text shows a digit other than 0: 0.0000000 for 2.5e-9 does not.
bool ShowsADigit(const std::string& text) {
  return text.find_first_of("123456789") != std::string::npos;
}

void DrawChoiceLines(FrameBuffer& screen, std::string_view firstLine, std::string_view secondLine) {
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
  return FieldText(model::ParamLabel[field], v);
}

std::string FieldText(std::string_view fieldLabel, double v) {
  const std::string label = std::string(fieldLabel) + '=';
  const auto fits = [&](const std::string& text) {
    return static_cast<int>(text.size()) * 8 <= FieldRoom;
  };
  const std::string fixed = FormatParamValue(v);
  std::string text = label + fixed;
  // A value that is not 0 but shows no digit (Storage 2.5e-9 as 0.0000000) would read as
  // 0: it is written in exponent form too, as a value too wide for its field is, with as
  // many digits as the field has room for.
  const bool hidden = v != 0 && std::isfinite(v) && !ShowsADigit(fixed);
  if (hidden) text = label + FormatExponent(v, 3);
  for (int decimals = 3; !fits(text) && decimals >= 0; --decimals)
    text = label + FormatExponent(v, decimals);
  return text;
}

std::uint8_t FieldColour(const model::MenuField& field, int selectedParam,
                         const model::SlotFlags& held) {
  const int i = field.Slot;
  const bool inRange = i >= 0 && i < static_cast<int>(held.size());
  if (inRange && held[i] && field.Used) return i == selectedParam ? HeldSelectedColour : HeldColour;
  if (i == selectedParam) return colour::LightRed;
  return field.Used ? colour::Cyan : colour::LightGrey;
}

std::uint8_t ParamColour(int i, int selectedParam, model::SolutionType solution, bool distanceMode,
                         const model::SlotFlags& held) {
  return FieldColour({"", i, model::UsedParam(solution, distanceMode, i)}, selectedParam, held);
}

void DrawMenuBar(FrameBuffer& screen, const model::MenuFields& fields,
                 std::string_view solutionItem, const model::ParamSet& params, int selectedParam,
                 model::GraphType graphType, bool distanceMode, const model::SlotFlags& held) {
  // The fields of the fourth column reach the screen's edge, past x 630: their whole 160
  // pixels are cleared, so that a shorter value leaves no glyph of a longer one behind
  // (PiezDist 1.2e10 then a smaller one would read ten times too large).
  ClearArea(screen, 332, 372);
  screen.Bar(631, 332, platform::ScreenWidth - 1, 371);
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const model::MenuField& field = fields[i];
    if (field.Label.empty() || field.Slot < 0 || field.Slot >= static_cast<int>(params.size()))
      continue;
    screen.SetColor(FieldColour(field, selectedParam, held));
    screen.OutTextXY(ParamFieldX[i], ParamFieldY[i] + 300,
                     FieldText(field.Label, params[field.Slot]));
  }
  screen.SetColor(colour::Cyan);
  screen.OutTextXY(1, 372, "1-Redraw graph");
  screen.OutTextXY(161, 372, distanceMode ? "2-Dist/Dd" : "2-Time/Dd");
  screen.OutTextXY(321, 372, solutionItem);
  screen.OutTextXY(481, 372, model::GraphMenuItem[graphType]);
  screen.OutTextXY(1, 384, "5-Change No. points plotted");
  screen.OutTextXY(321, 384, "6-Change adjustment");
  screen.OutTextXY(481, 384, "7-Write data file");
}

void DrawMenuBar(FrameBuffer& screen, const model::ParamSet& params, int selectedParam,
                 model::GraphType graphType, bool distanceMode, model::SolutionType solution,
                 const model::SlotFlags& held) {
  const model::SolutionInfo& info =
      model::StandardSolutions[solution < model::SolutionCount ? solution : model::Theis];
  DrawMenuBar(screen, model::MenuFieldsOf(info, distanceMode), info.MenuItem, params, selectedParam,
              graphType, distanceMode, held);
}

void DrawSolutionChoices(FrameBuffer& screen, std::span<const std::string_view> names) {
  // Digits: four on the first line, the rest of the seven on the second.
  std::string lines[2];
  for (int i = 0; i < DigitChoices && i < static_cast<int>(names.size()); ++i) {
    std::string& line = lines[i < 4 ? 0 : 1];
    if (!line.empty()) line += "  ";
    line += std::to_string(i + 1) + "-" + std::string(names[i]);
  }
  DrawChoiceLines(screen, lines[0], lines[1]);
  if (static_cast<int>(names.size()) <= DigitChoices) return;
  // Letters, as many to a band row as fit.
  std::vector<BandLine> band;
  std::string row;
  const int last = std::min(static_cast<int>(names.size()), MostSolutionChoices);
  for (int i = DigitChoices; i < last; ++i) {
    const std::string item = std::string(1, SolutionLetter(i)) + "-" + std::string(names[i]);
    if (!row.empty() && static_cast<int>(row.size() + 2 + item.size()) > BandColumns) {
      band.push_back({row, colour::Cyan});
      row.clear();
    }
    row += (row.empty() ? "" : "  ") + item;
  }
  band.push_back({row, colour::Cyan});
  DrawBand(screen, band);
}

void DrawSolutionChoices(FrameBuffer& screen) {
  std::array<std::string_view, model::SolutionCount> names{};
  for (int i = 0; i < model::SolutionCount; ++i) names[i] = model::StandardSolutions[i].ChoiceName;
  DrawSolutionChoices(screen, names);
}

void DrawScaleChoices(FrameBuffer& screen) {
  DrawChoiceLines(screen, "1-Linear  2-Semilog  3-Log/Log  4-Root time/distance", "");
}

void ClearChoiceBar(FrameBuffer& screen) { ClearArea(screen, 372, 416); }

void DrawAdjustFactorPrompt(FrameBuffer& screen, double factor, bool refused) {
  ClearArea(screen, 372, 406);
  screen.OutTextXY(
      PromptX, PromptY,
      "\x18 increase, \x19 decrease, currently " + FormatFixed(factor, 4, 6) + " [Enter] to exit");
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
