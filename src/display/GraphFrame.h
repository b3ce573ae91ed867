#pragma once
// The static graph: cleared screen, grid lines, tick marks and labels, axis titles,
// title, plot box frame and key legend.

#include <string>

#include "display/Layout.h"
#include "model/Scale.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

void DrawGraphFrame(platform::FrameBuffer& screen, model::GraphType graphType, bool distanceMode,
                    const PlotRange& range);
std::string FormatTickValue(double v);

}  // namespace kelmo::display
