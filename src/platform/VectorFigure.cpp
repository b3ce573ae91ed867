/*
 * Filters a figure's mixed primitives down to copies of their strings.
 */
#include "platform/VectorFigure.h"

namespace kelmo::platform {

std::vector<std::string> FigureTexts(const Figure& figure) {
  std::vector<std::string> out;
  // Other kinds give a null pointer and are skipped; empty texts are kept.
  for (const auto& item : figure.Items)
    if (const auto* t = std::get_if<FigureText>(&item)) out.push_back(t->Text);
  return out;
}

}  // namespace kelmo::platform
