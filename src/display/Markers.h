#pragma once
// Curve and observed-point markers: 5 x 5 squares inside the plot box. Curve markers
// save what they cover so that EraseCurve can put it back, last point first.

#include <array>
#include <cstdint>

#include "display/Layout.h"
#include "model/Scale.h"
#include "platform/FrameBuffer.h"

namespace kelmo::display {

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
  // The data's log-derivative: an open light magenta square (its 16 edge pixels),
  // drawn again over itself on each pass like the observed points; nothing is saved.
  void PlotObservedDerivativePoint(model::GraphType graphType, double x, double y,
                                   const PlotRange& range);

 private:
  struct Entry {
    int MarkerX = -1, MarkerY = -1;
    platform::Image Background;
  };
  platform::FrameBuffer& Screen_;
  using Record = std::array<Entry, MaxCurvePoints + 1>;
  // A marker of a record that is taken off again: the block under it saved first.
  void PlotSaved(Record& record, model::GraphType graphType, int index, double x, double y,
                 const PlotRange& range, std::uint8_t colour);
  void EraseSaved(const Record& record, int pointsCount);
  Record PlottedCurve_{};
  Record PlottedDerivative_{};
};

}  // namespace kelmo::display
