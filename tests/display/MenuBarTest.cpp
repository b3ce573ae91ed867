#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "display/MenuBar.h"
#include "display/ScreenTestSupport.h"

namespace kelmo::display {
namespace {

using namespace model;
using platform::FrameBuffer;
using test::SameRegion;
using test::Text;

constexpr std::uint8_t Cyan = colour::Cyan, Grey = colour::LightGrey, Red = colour::LightRed;

TEST(FormatParamValue, FixedPointBands) {
  struct Case {
    double V;
    const char* Text;
  };
  const Case cases[] = {
      {500, "   500"},       {1, "  1.00"},      {10, "    10"},     {0, "0.0000000"},
      {0.0005, "0.0005000"}, {-3, "-3.0000000"}, {0.001, "0.0010"},  {0.05, "0.0500"},
      {0.1, "  0.10"},       {9.994, "  9.99"},  {123456, "123456"}, {1234567, "1234567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.V);
    EXPECT_EQ(FormatParamValue(c.V), c.Text);
  }
  const std::string huge = FormatParamValue(1.0e300);
  EXPECT_EQ(huge.size(), 301u);
  EXPECT_EQ(huge.substr(0, 2), "10");
  // Values no key should reach print as words in the band their comparisons pick: NaN
  // and +Inf fail every "below" test (six places), -Inf passes the first (nine places).
  EXPECT_EQ(FormatParamValue(std::numeric_limits<double>::quiet_NaN()), "   NaN");
  EXPECT_EQ(FormatParamValue(std::numeric_limits<double>::infinity()), "   Inf");
  EXPECT_EQ(FormatParamValue(-std::numeric_limits<double>::infinity()), "     -Inf");
}

struct Field {
  int X, Y;
  const char* Text;
  std::uint8_t Colour;
};

// The menu bar rows and the command items, drawn from the layout's fixed places.
FrameBuffer ExpectedMenuBar(const std::vector<Field>& fields, const char* item2, const char* item3,
                            const char* item4) {
  FrameBuffer e;
  for (const auto& f : fields) Text(e, f.X, f.Y, f.Text, f.Colour);
  Text(e, 1, 372, "1-Redraw graph", Cyan);
  Text(e, 161, 372, item2, Cyan);
  Text(e, 321, 372, item3, Cyan);
  Text(e, 481, 372, item4, Cyan);
  Text(e, 1, 384, "5-Change No. points plotted", Cyan);
  Text(e, 321, 384, "6-Change adjustment", Cyan);
  Text(e, 481, 384, "7-Write data file", Cyan);
  return e;
}

const model::ParamSet Params = {0, 500, 0.0001, 1000, 20, 1, 0.05, 100, 10, 0.5};

TEST(MenuBar, LeakyInTimeModeWithTimeSelected) {
  FrameBuffer screen;
  screen.SetFillStyle(1, colour::White);
  screen.Bar(0, 320, 639, 479);  // whatever was there: the parameter area must be cleared
  screen.SetFillStyle(0, 0);
  screen.Bar(0, 372, 639, 479);
  DrawMenuBar(screen, Params, 5, Semilog, false, LeakyArtesian);
  FrameBuffer e = ExpectedMenuBar({{1, 332, "Trans=   500", Cyan},
                                   {161, 332, "Storage=0.0001000", Cyan},
                                   {321, 332, "DischRate=  1000", Cyan},
                                   {481, 332, "PiezDist=    20", Cyan},
                                   {1, 342, "Time=  1.00", Red},
                                   {161, 342, "LeakCoef=0.0500", Cyan},
                                   {321, 342, "BoundDist=   100", Grey},
                                   {481, 342, "Width=    10", Grey},
                                   {1, 352, "TransB=  0.50", Grey}},
                                  "2-Time/Dd", "3-Leaky", "4-Semilog graph");
  // The area outside the fields keeps the white it had; the fourth column's fields are
  // cleared to the screen's edge.
  e.SetFillStyle(1, colour::White);
  e.Bar(0, 320, 639, 331);
  e.Bar(0, 332, 0, 371);
  EXPECT_TRUE(SameRegion(screen, e, 0, 320, 639, 479));
  EXPECT_EQ(screen.Color(), Cyan);
}

TEST(MenuBar, LeakyInDistanceModeWithTransSelected) {
  FrameBuffer screen;
  DrawMenuBar(screen, Params, 1, LogLog, true, LeakyArtesian);
  const FrameBuffer e = ExpectedMenuBar({{1, 332, "Trans=   500", Red},
                                         {161, 332, "Storage=0.0001000", Cyan},
                                         {321, 332, "DischRate=  1000", Cyan},
                                         {481, 332, "PiezDist=    20", Grey},
                                         {1, 342, "Time=  1.00", Cyan},
                                         {161, 342, "LeakCoef=0.0500", Cyan},
                                         {321, 342, "BoundDist=   100", Grey},
                                         {481, 342, "Width=    10", Grey},
                                         {1, 352, "TransB=  0.50", Grey}},
                                        "2-Dist/Dd", "3-Leaky", "4-Log/Log graph");
  EXPECT_TRUE(SameRegion(screen, e, 0, 320, 639, 479));
}

// Values no key should reach still draw: NaN, infinities, 1e300 run off the screen.
TEST(MenuBar, ExtremeValuesDraw) {
  FrameBuffer screen;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  DrawMenuBar(screen, {0, nan, inf, -inf, 1e300, -1e300, 1e-320, 0, 0, 0}, 0, Semilog, true, Theis);
  FrameBuffer e;
  // Slots 1 to 3 are used by every solution; the first row's three fields
  // end before the fourth begins at x 481.
  Text(e, 1, 332, "Trans=   NaN", Cyan);
  Text(e, 161, 332, "Storage=   Inf", Cyan);
  Text(e, 321, 332, "DischRate=     -Inf", Cyan);
  EXPECT_TRUE(SameRegion(screen, e, 0, 332, 480, 339));
  // 1e300 in PiezDist (the abscissa here, so grey) is too wide for its 160 pixels:
  // exponent form.
  Text(e, 481, 332, "PiezDist=1.000E+300", Grey);
  EXPECT_TRUE(SameRegion(screen, e, 481, 332, 639, 339));
}

// A value whose field text would pass 20 glyphs (the fields stand 160 pixels apart) is
// written in exponent form, with four significant digits or as many as the room leaves;
// every text of 20 glyphs or fewer keeps its fixed-point form.
TEST(MenuBar, WideValuesTakeTheExponentFormAndFitTheirField) {
  struct Case {
    int Slot;
    double V;
    const char* Text;
  };
  const Case Cases[] = {
      {1, 1e13, "Trans=10000000000000"},  // 20 glyphs: fits
      {1, 1e14, "Trans=1.000E+14"},
      {1, 123456789012345.0, "Trans=1.235E+14"},
      {1, -1e12, "Trans=-1.000E+12"},
      {2, 0.05, "Storage=0.0500"},
      {2, 2e300, "Storage=2.000E+300"},
      {3, 1e9, "DischRate=1000000000"},
      {3, 1e10, "DischRate=1.000E+10"},
      {3, -1e300, "DischRate=-1.00E+300"},  // one digit fewer makes room
      {4, -5, "PiezDist=-5.0000000"},
      {5, 50, "Time=    50"},
      {7, -1, "BoundDist=-1.0000000"},  // 20 glyphs: fits
      {7, -10, "BoundDist=-1.000E+01"},
      // A value that is not 0 but would show no digit: exponent form, not 0.0000000.
      {7, -1e-300, "BoundDist=-1.00E-300"},
      {2, 2.5e-9, "Storage=2.500E-09"},
      {2, 0.0, "Storage=0.0000000"},
      {2, 3e-7, "Storage=0.0000003"},  // one digit shows: fixed point as specified
      {7, -1.5e300, "BoundDist=-1.50E+300"},
      {8, 1.7976931348623157e308, "Width=1.798E+308"},
      {9, 1e14, "TransB=1.000E+14"},
      {9, 4.9e-324, "TransB=4.941E-324"},
      {1, std::numeric_limits<double>::quiet_NaN(), "Trans=   NaN"},
      {3, -std::numeric_limits<double>::infinity(), "DischRate=     -Inf"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParamFieldText(c.Slot, c.V), c.Text);
  }
}

// A fourth-column value that shrinks leaves nothing of the longer one: the bar drawn over
// PiezDist 1.2e10 is the bar drawn on a clean screen.
TEST(MenuBar, AShorterValueLeavesNoGlyphOfALongerOne) {
  model::ParamSet wide = Params, narrow = Params;
  wide[4] = 8485281374.0;  // "PiezDist=8485281374" reaches x 633
  narrow[4] = 848528137.0;
  FrameBuffer over, clean;
  DrawMenuBar(over, wide, 1, Semilog, false, Theis);
  DrawMenuBar(over, narrow, 1, Semilog, false, Theis);
  DrawMenuBar(clean, narrow, 1, Semilog, false, Theis);
  EXPECT_TRUE(SameRegion(over, clean, 0, 332, 639, 371));
}

// On the screen: the widest values in all nine fields, each written whole at its place
// and ending before the next field's first column.
TEST(MenuBar, WideValuesNeverWriteOverTheNextField) {
  const int X[] = {0, 1, 161, 321, 481, 1, 161, 321, 481, 1};
  const int Y[] = {0, 332, 332, 332, 332, 342, 342, 342, 342, 352};
  for (const double v : {-1.7976931348623157e308, 1.7976931348623157e308, -4.9e-324}) {
    SCOPED_TRACE(v);
    model::ParamSet params;
    params.fill(v);
    FrameBuffer screen;
    DrawMenuBar(screen, params, 1, Semilog, false, Theis);
    for (int i = 1; i <= 9; ++i) {
      SCOPED_TRACE(i);
      const std::string text = ParamFieldText(i, v);
      ASSERT_LE(text.size(), 20u);
      FrameBuffer e;
      Text(e, X[i], Y[i], text, ParamColour(i, 1, Theis, false));
      // The field's 160 pixels hold the text and nothing more.
      EXPECT_TRUE(SameRegion(screen, e, X[i], Y[i], std::min(X[i] + 159, 639), Y[i] + 7));
    }
  }
}

TEST(MenuBar, CommandItemsNameTheState) {
  const char* solutionItems[] = {"3-Theis solution", "3-Disch. boundary", "3-Recharge bound.",
                                 "3-Semibounded",    "3-Leaky",           "3-Strip",
                                 "3-Semistrip"};
  const char* graphItems[] = {"4-Linear graph", "4-Semilog graph", "4-Log/Log graph",
                              "4-Root time/dist."};
  for (int i = 0; i < SolutionCount; ++i) {
    const auto s = static_cast<SolutionType>(i);
    const auto g = static_cast<GraphType>(i % GraphTypeCount);
    SCOPED_TRACE(i);
    FrameBuffer screen, e;
    DrawMenuBar(screen, Params, 9, g, false, s);
    Text(e, 321, 372, solutionItems[s], Cyan);
    Text(e, 481, 372, graphItems[g], Cyan);
    EXPECT_TRUE(SameRegion(screen, e, 321, 372, 639, 379));
    // The selected slot is light red whether or not the solution uses it.
    EXPECT_EQ(ParamColour(9, 9, s, false), Red);
  }
  EXPECT_EQ(ParamColour(9, 1, model::Semibounded, false), Cyan);
  EXPECT_EQ(ParamColour(9, 1, model::Theis, false), Grey);
}

// A solution's own parameters: relabelled home fields, and the three free fields that
// complete the third row, each drawn with its slot's value and colour; an empty field
// draws nothing.
TEST(MenuBar, OwnFieldsOfASolution) {
  MenuFields fields{};
  fields[1] = {"Trans", 1, true};
  fields[7] = {"WellRad", 7, true};  // BoundDist's field under another label
  fields[8] = {"Width", 8, false};   // a slot it does not use
  fields[10] = {"Skin", 6, true};    // the LeakCoef slot's value, shown further on
  fields[11] = {"Sy", 9, true};
  fields[12] = {"Ratio", 2, true};
  SlotFlags held{};
  held[9] = true;
  FrameBuffer screen;
  DrawMenuBar(screen, fields, "3-Well test", Params, 6, Linear, true, held);
  const FrameBuffer e = ExpectedMenuBar({{1, 332, "Trans=   500", Cyan},
                                         {321, 342, "WellRad=   100", Cyan},
                                         {481, 342, "Width=    10", Grey},
                                         {161, 352, "Skin=0.0500", Red},
                                         {321, 352, "Sy=  0.50", HeldColour},
                                         {481, 352, "Ratio=0.0001000", Cyan}},
                                        "2-Dist/Dd", "3-Well test", "4-Linear graph");
  EXPECT_TRUE(SameRegion(screen, e, 0, 320, 639, 479));
}

}  // namespace
}  // namespace kelmo::display
