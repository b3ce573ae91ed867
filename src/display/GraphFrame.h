#pragma once
// The static graph: cleared screen, grid lines, tick marks and labels, axis titles,
// title, plot box frame and key legend.

#include <string>
#include <string_view>

#include "display/FrameDescription.h"
#include "display/Layout.h"
#include "model/Scale.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

// abscissaTitle, ordinateTitle, small: as DescribeFrame's (FrameDescription.h), empty or
// Fixed for the usual ones.
void DrawGraphFrame(platform::FrameBuffer& screen, model::GraphType graphType, bool distanceMode,
                    const PlotRange& range, std::string_view abscissaTitle = {},
                    std::string_view ordinateTitle = {},
                    SmallAbscissa small = SmallAbscissa::Fixed);
std::string FormatTickValue(double v);

}  // namespace kelmo::display
