/*
 * Draws the markers that several wells need beyond the single curve, and the legend that names the
 * wells. Plot keeps the pixels under the curve markers and the distance-mode points in Records_
 * and the order of the wells in Order_; Erase goes back through both to restore the frame. Plot
 * forgets earlier records without restoring them, so Erase has to come before the next Plot on the
 * same frame. WellLegend builds the coloured rows, AppendWellLegend adds their text to the band,
 * and DrawWellLegend finds that text again and draws over it in colour.
 */
#include "control/WellsView.h"

#include <algorithm>
#include <cmath>

#include "control/CurveSampling.h"
#include "display/Transforms.h"

namespace kelmo::control {

namespace {

struct Centre {
  int X, Y;
};

// Where a drawdown below half the log/log minimum goes: below the box, as for the curve.
constexpr int BelowBoxY = 310;

// The centre of a marker on the current scale, placed as the curve's and the observed
// points' markers are, so that every well's points and curves share the axes.
Centre MarkerCentre(model::GraphType graphType, double x, double y,
                    const display::PlotRange& r) {
  using namespace display;
  switch (graphType) {
    case model::Linear: return {LinearX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
    case model::Semilog: return {LogX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
    case model::LogLog: {
      // A zero, negative or NaN drawdown has no place on a log axis and must not reach LogY. With
      // YMin 0.01 the limit is 0.005: 0.004 goes to row 310 and InsideBox drops it, while 0.006 is
      // still passed to LogY.
      const bool belowHalf = std::isnan(y) || y < r.YMin / 2;
      return {LogX(x, r.XMin, r.XMax), belowHalf ? BelowBoxY : LogY(y, r.YMin, r.YMax)};
    }
    case model::Root: break;
  }
  return {RootX(x, r.XMin, r.XMax), LinearY(y, r.YMin, r.YMax)};
}

// Tests the centre alone, edges included, so a marker on an edge reaches two pixels past the box.
bool InsideBox(const Centre& c) {
  return c.X >= display::BoxLeft && c.X <= display::BoxRight && c.Y >= display::BoxTop &&
         c.Y <= display::BoxBottom;
}

void DrawMarker(platform::FrameBuffer& screen, int x, int y, std::uint8_t colour) {
  for (int column = x - 2; column <= x + 2; ++column)
    for (int row = y - 2; row <= y + 2; ++row) screen.PutPixel(column, row, colour);
}

int ShownWells(const ModelState& state) {
  return static_cast<int>(std::min(state.Wells.size(), MostWells));
}

// Legend names are cut so that eight wells fit on three rows whatever their names.
constexpr std::size_t LegendNameLength = 10;
constexpr std::size_t LegendRows = 3;

}  // namespace

WellsPlotter::WellsPlotter(platform::FrameBuffer& screen) : Screen_(screen) {
  for (Record& record : Records_)
    for (Entry& entry : record.Entries) {
      // A marker covers x - 2 to x + 2 and as many rows, so 5 times 5 = 25 pixels; Save,
      // DrawMarker and Erase rely on the same square.
      entry.Background.Width = 5;
      entry.Background.Height = 5;
      entry.Background.Pixels.assign(25, 0);
    }
}

void WellsPlotter::Save(Record& record, int x, int y, std::uint8_t colour) {
  // A full record skips the drawing too, since a marker without saved pixels could not be erased.
  if (record.Count >= static_cast<int>(record.Entries.size())) return;
  Entry& entry = record.Entries[static_cast<std::size_t>(record.Count++)];
  entry.X = x;
  entry.Y = y;
  // Saved before drawing: the block holds the frame and the markers drawn before it.
  Screen_.GetImage(x - 2, y - 2, x + 2, y + 2, entry.Background);
  DrawMarker(Screen_, x, y, colour);
}

void WellsPlotter::Plot(const ModelState& state, platform::Console& console) {
  Plotted_ = 0;
  for (Record& record : Records_) record.Count = 0;
  const int wells = ShownWells(state);
  if (wells < 2) return;
  const display::PlotRange& range = state.PlotRange;
  const int selected = std::clamp(state.SelectedWell, 0, wells - 1);

  if (state.DistanceMode) {
    if (!state.ShowObserved) return;
    std::vector<WellAtTime> points = WellsAtTime(state);
    // The selected well's point last, on top of the others.
    std::stable_partition(points.begin(), points.end(),
                          [selected](const WellAtTime& p) { return p.Well != selected; });
    for (const WellAtTime& p : points) {
      if (p.Well >= wells) continue;
      const Centre c = MarkerCentre(state.GraphType, p.Distance, p.Drawdown, range);
      if (InsideBox(c)) Save(Records_[static_cast<std::size_t>(p.Well)], c.X, c.Y,
                              WellPointColour(state, p.Well));
      Order_[static_cast<std::size_t>(Plotted_++)] = p.Well;
    }
    return;
  }

  // These markers are drawn without saving what lies under them, so Erase leaves them on the
  // frame. They come before the curves, whose saved blocks then contain them and put them back.
  if (state.ShowObserved)
    for (int w = 0; w < wells; ++w) {
      if (w == selected) continue;
      const std::uint8_t colour = WellPointColour(state, w);
      for (const model::Observation& p : state.Wells[static_cast<std::size_t>(w)].Points) {
        const Centre c = MarkerCentre(state.GraphType, p.Time, p.Drawdown, range);
        if (InsideBox(c)) DrawMarker(Screen_, c.X, c.Y, colour);
      }
    }

  // At the curve's sample times, formed by the same repeated products.
  const int n = std::min<int>(state.PointsCount, MaxPointsCount);
  for (int w = 0; w < wells; ++w) {
    if (w == selected) continue;
    const double r = WellDistance(state, w);
    const std::uint8_t colour = WellCurveColour(state, w);
    Record& record = Records_[static_cast<std::size_t>(w)];
    double t = state.StartTime;
    for (int i = 1; i <= n; ++i) {
      // The product runs on even for samples outside the box, so a skipped marker does not shift
      // the later times: from 1 with ratio 2 they are 1, 2, 4.
      if (i > 1) t *= state.StepRatio;
      const Centre c = MarkerCentre(state.GraphType, t, Drawdown(state, console, r, t), range);
      if (InsideBox(c)) Save(record, c.X, c.Y, colour);
    }
    Order_[static_cast<std::size_t>(Plotted_++)] = w;
  }
}

void WellsPlotter::Erase() {
  // Backwards because markers may overlap: a later block holds part of the earlier marker, so
  // restoring it last would bring that part back.
  for (int k = Plotted_ - 1; k >= 0; --k) {
    Record& record = Records_[static_cast<std::size_t>(Order_[static_cast<std::size_t>(k)])];
    for (int i = record.Count - 1; i >= 0; --i) {
      const Entry& entry = record.Entries[static_cast<std::size_t>(i)];
      Screen_.PutImage(entry.X - 2, entry.Y - 2, entry.Background);
    }
    record.Count = 0;
  }
  Plotted_ = 0;
}

std::vector<std::vector<LegendPiece>> WellLegend(const ModelState& state) {
  std::vector<std::vector<LegendPiece>> rows;
  const int wells = ShownWells(state);
  if (wells < 2) return rows;
  std::vector<LegendPiece> row = {{"Wells (W): ", display::colour::LightGrey}};
  std::size_t width = row.front().Text.size();
  bool rowStart = true;  // no gap before the first well of a row
  const int selected = std::clamp(state.SelectedWell, 0, wells - 1);
  for (int w = 0; w < wells; ++w) {
    const ObservationWell& well = state.Wells[static_cast<std::size_t>(w)];
    std::string text = well.Name.substr(0, LegendNameLength) + " r=" +
                       ShortNumber(WellDistance(state, w)) + " m";
    if (w == selected) text = "[" + text + "]";
    const LegendPiece gap{"  ", display::colour::LightGrey};
    const std::size_t needed = (rowStart ? 0 : gap.Text.size()) + text.size();
    // The heading takes 11 columns, so "[OW1 r=30 m]" with 12 makes 23, and a gap and 10 more make
    // 35. A new row starts when the sum would pass BandColumns, but the last permitted row takes
    // all that remain, however wide.
    if (!rowStart && width + needed > display::BandColumns && rows.size() + 1 < LegendRows) {
      rows.push_back(std::move(row));
      row = {};
      width = 0;
      rowStart = true;
    }
    if (!rowStart) {
      row.push_back(gap);
      width += gap.Text.size();
    }
    rowStart = false;
    width += text.size();
    row.push_back({std::move(text), WellPointColour(state, w)});
  }
  rows.push_back(std::move(row));
  return rows;
}

namespace {

std::string RowText(const std::vector<LegendPiece>& row) {
  std::string text;
  for (const LegendPiece& piece : row) text += piece.Text;
  return text;
}

}  // namespace

// DrawWellLegend looks these lines up by their exact text, so the wells, the selection and the
// distances must not change between the two calls.
void AppendWellLegend(const ModelState& state, std::vector<display::BandLine>& lines) {
  for (const auto& row : WellLegend(state))
    lines.push_back({RowText(row), display::colour::LightGrey});
}

void DrawWellLegend(platform::FrameBuffer& screen, const ModelState& state,
                    const std::vector<display::BandLine>& band) {
  const std::uint8_t drawingColour = screen.Color();
  const int shown = std::min<int>(display::BandRows, static_cast<int>(band.size()));
  for (const auto& row : WellLegend(state)) {
    const std::string text = RowText(row);
    int line = 0;
    while (line < shown && band[static_cast<std::size_t>(line)].Text != text) ++line;
    // A row that is not among the lines shown is left out rather than drawn over another line.
    if (line == shown) continue;
    // The same glyphs at the same places as DrawBand's, so only their colour changes.
    std::size_t column = 0;
    for (const LegendPiece& piece : row) {
      // Glyphs are placed 8 pixels apart, so column 11 starts 88 pixels right of BandTextX. Text
      // is cut at BandColumns, and a piece that would begin there or later ends the row.
      if (column >= display::BandColumns) break;
      screen.SetColor(piece.Colour);
      screen.OutTextXY(display::BandTextX + 8 * static_cast<int>(column), display::BandRowY(line),
                       std::string_view(piece.Text).substr(0, display::BandColumns - column));
      column += piece.Text.size();
    }
  }
  screen.SetColor(drawingColour);
}

}  // namespace kelmo::control
