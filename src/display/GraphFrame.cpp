#include "display/GraphFrame.h"

#include "display/FrameDescription.h"

namespace kelmo::display {

// The frame is described once and painted from the description, the same one the vector
// figure is built from.
void DrawGraphFrame(platform::FrameBuffer& screen, model::GraphType graphType, bool distanceMode,
                    const PlotRange& range, std::string_view abscissaTitle,
                    std::string_view ordinateTitle, SmallAbscissa small) {
  PaintFrame(screen,
             DescribeFrame(graphType, distanceMode, range, abscissaTitle, ordinateTitle, small));
}

}  // namespace kelmo::display
