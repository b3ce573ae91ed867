#pragma once
// A figure as vector primitives in page units (1 unit = 1 point in a PDF, 1 user unit in
// an SVG), in painting order: what the display lays out and a painter draws.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Rgb.h"

namespace kelmo::platform {

struct PagePoint {
  double X = 0, Y = 0;  // y downward, origin at the top left corner of the page
};

enum class TextAnchor : std::uint8_t { Start, Middle, End };

struct FigureLine {
  PagePoint From, To;
  Rgb Colour;
  double Width = 1;
};

struct FigurePolyline {
  std::vector<PagePoint> Points;
  Rgb Colour;
  double Width = 1;
  bool Dashed = false;
};

struct FigureCircle {
  PagePoint Centre;
  double Radius = 1;
  Rgb Stroke;
  double Width = 1;
  std::optional<Rgb> Fill;  // none: an open circle
};

struct FigureRect {
  double X = 0, Y = 0, W = 0, H = 0;
  std::optional<Rgb> Stroke;
  double Width = 1;
  std::optional<Rgb> Fill;
};

struct FigureText {
  PagePoint At;      // on the baseline; the anchor says which end (or the middle) lies there
  std::string Text;  // UTF-8
  double Size = 10;  // font size in page units
  bool Bold = false;
  TextAnchor Anchor = TextAnchor::Start;
  Rgb Colour;
  bool Upright = false;  // turned a quarter counter-clockwise: reads upward
};

using FigurePrimitive =
    std::variant<FigureLine, FigurePolyline, FigureCircle, FigureRect, FigureText>;

struct Figure {
  double Width = 0, Height = 0;        // page size
  std::vector<FigurePrimitive> Items;  // in painting order
};

// Every text of the figure, in order, for a reader that cannot see glyph outlines.
std::vector<std::string> FigureTexts(const Figure& figure);

}  // namespace kelmo::platform
