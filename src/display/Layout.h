#pragma once
// The fixed layout of the 640 x 480 graphics screen and its colours.

#include <cstdint>

namespace kelmo::display {

// Colour indices of the standard palette.
namespace colour {
constexpr std::uint8_t Black = 0, Cyan = 3, LightGrey = 7, LightBlue = 9, LightGreen = 10,
                       LightRed = 12, White = 15;
// Colours the fixed layout leaves free: the log-derivative of the data and of the model.
constexpr std::uint8_t LightMagenta = 13, Yellow = 14;
// Observation wells other than the selected one, in order: one colour each for their
// points and their curve (the selected well keeps light blue points and a light green
// curve). None is used by the fixed screen.
inline constexpr std::uint8_t OtherWellColours[7] = {11, 6, 5, 2, 4, 1, 8};
}  // namespace colour

// The plot box: marker centres inside it are drawn.
constexpr int BoxLeft = 50, BoxRight = 600, BoxTop = 14, BoxBottom = 300;

constexpr int MaxCurvePoints = 100;

// The axis limits of the frame as last drawn.
struct PlotRange {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

}  // namespace kelmo::display
