#pragma once
// The vector figure drawn with cairo into the bytes of an SVG, PDF or PNG file. Saving
// the bytes (through FileSystem::ReplaceFile) is the caller's.

#include <optional>
#include <string>

#include "platform/VectorFigure.h"

namespace kelmo::platform {

enum class FigureFormat { Svg, Pdf, Png };

// By the name's extension, case-insensitive: .svg, .pdf, .png; nullopt for any other.
std::optional<FigureFormat> FigureFormatFromName(const std::string& name);

// A PNG has this many pixels a page unit; SVG and PDF keep page units (points).
constexpr double PngPixelsPerUnit = 2;

// nullopt when cairo fails (a page too large or empty, no memory). An SVG also carries
// the figure's texts as text, in its title and description, since cairo writes glyphs
// as outlines.
std::optional<std::string> RenderFigure(const Figure& figure, FigureFormat format);

// Cairo and fontconfig keep the fonts they have looked up until the process ends, which a leak
// checker reports. Call once before exit, after the last RenderFigure.
void ReleaseFigureFonts();

}  // namespace kelmo::platform
