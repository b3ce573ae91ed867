#pragma once
// Markers of the plot: 5 x 5 squares inside the plot box. Every marker that is taken off
// again is kept in a MarkerRecord, which saves what each marker covers so that Erase can
// put it back, last marker first: the curve, the model's derivative and the other wells'
// markers each keep one.

#include <cstdint>
#include <vector>

#include "display/Layout.h"
#include "display/Transforms.h"
#include "model/Scale.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

// The centre of a marker for (x, y) on the scale. A log/log drawdown below half the
// minimum, and a NaN one, is placed below the box: no logarithm of zero or of a negative
// drawdown is taken, and the marker is not drawn.
Pixel MarkerCentre(model::GraphType graphType, double x, double y, const PlotRange& range);

// A filled marker, and an open one (its 16 edge pixels), centred on c wherever c is.
void DrawMarker(platform::FrameBuffer& screen, Pixel c, std::uint8_t colour);
void DrawOpenMarker(platform::FrameBuffer& screen, Pixel c, std::uint8_t colour);

// Markers numbered 1 to capacity, each with the block it covered.
class MarkerRecord {
 public:
  explicit MarkerRecord(int capacity);

  // Notes marker index at c; inside the box, saves the block under it (the frame and the
  // markers drawn before it) and draws it. Other indices are ignored.
  void Plot(platform::FrameBuffer& screen, int index, Pixel c, std::uint8_t colour);
  // Puts back the blocks of markers count down to 1 that lay inside the box.
  void Erase(platform::FrameBuffer& screen, int count) const;

 private:
  struct Entry {
    Pixel Centre;
    platform::Image Background;
  };
  std::vector<Entry> Entries_;  // entry 0 unused, so that marker i is entry i
};

class CurvePlotter {
 public:
  explicit CurvePlotter(platform::FrameBuffer& screen);

  // Index 1 to MaxCurvePoints; other indices are ignored.
  void PlotCurvePoint(model::GraphType graphType, int index, double x, double y,
                      const PlotRange& range);
  // Puts back the blocks of curve points pointsCount down to 1.
  void EraseCurve(int pointsCount);
  void PlotObservedPoint(model::GraphType graphType, double x, double y, const PlotRange& range);

  // The model's log-derivative at the curve's samples: yellow squares with a record of
  // their own, so that the curve's record and erase order stay as they are. Plotted
  // before the curve and erased after it, each block holds what lay under its marker.
  void PlotDerivativePoint(model::GraphType graphType, int index, double x, double y,
                           const PlotRange& range);
  void EraseDerivative(int pointsCount);
  // The data's log-derivative: an open light magenta square, drawn again over itself on
  // each pass like the observed points; nothing is saved.
  void PlotObservedDerivativePoint(model::GraphType graphType, double x, double y,
                                   const PlotRange& range);

 private:
  platform::FrameBuffer& Screen_;
  MarkerRecord PlottedCurve_{MaxCurvePoints};
  MarkerRecord PlottedDerivative_{MaxCurvePoints};
};

}  // namespace kelmo::display
