#pragma once
// Several observation wells on the graph: against time, the other wells' observed points
// and their model curves, each at its own distance and in its own colour; against
// distance, every well's observation at the Time parameter at its distance; and the
// legend line of the band that names the wells with their r in their colours. With one
// well or none nothing here draws.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/ModelState.h"
#include "control/Wells.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "display/Markers.h"
#include "platform/Console.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

// The markers of the wells beside the selected one. Plot runs just before SampleCurve,
// so the curve's saved blocks hold these markers; Erase runs after the curve's and the
// derivative's erase, last marker first, and gives back the frame they were drawn on.
// The record keeps a 5 x 5 block per marker, like the curve's, one record per well.
class WellsPlotter {
 public:
  explicit WellsPlotter(platform::FrameBuffer& screen);

  // Time mode: each other well's observed points (drawn again over themselves on each
  // pass, nothing saved), then each other well's curve at the curve's sample times and
  // at the well's distance. Distance mode: each well's point at Time (WellsAtTime), the
  // selected one last. Markers of the curves and of the points at Time are saved.
  void Plot(const ModelState& state, platform::Console& console);
  // Puts back what the last Plot saved, last well and last marker first; a second
  // Erase puts back nothing.
  void Erase();

 private:
  // The markers of one well, inside the box, numbered 1 to Count as they were drawn.
  struct Record {
    display::MarkerRecord Markers{MaxPointsCount};
    int Count = 0;
  };
  void Save(Record& record, display::Pixel c, std::uint8_t colour);

  platform::FrameBuffer& Screen_;
  std::array<Record, MostWells> Records_{};
  std::array<std::size_t, MostWells> Order_{};  // wells in the order they were plotted
  int Plotted_ = 0;
};

// One piece of the legend in its colour.
using LegendPiece = display::BandPiece;

// The legend as rows of pieces, each of BandColumns glyphs at most, a well never split
// between rows (names keep BandNameLength characters):
// "Wells (W): [P1 r=30 m]  P2 r=90 m  P3 r=150 m", the selected well in brackets, each
// well in its point colour. Empty with fewer than two wells.
std::vector<std::vector<LegendPiece>> WellLegend(const ModelState& state);

// Appends the legend's rows to the band, in light grey; DrawWellLegend colours them.
void AppendWellLegend(const ModelState& state, std::vector<display::BandLine>& lines);

// After DrawBand(band): writes each legend row that band shows again over itself,
// piece by piece in its colours. The drawing colour is left as it was.
void DrawWellLegend(platform::FrameBuffer& screen, const ModelState& state,
                    const std::vector<display::BandLine>& band);

}  // namespace kelmo::control
