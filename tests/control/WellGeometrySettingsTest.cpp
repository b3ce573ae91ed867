// The wells' screens as KelmoIn.txt's settings and an observation file's comments give
// them: each form of a screen or point reads to the same depths in metres whichever way
// it comes, a bad value is a message naming its line and leaves the screen unset, and the
// state hands each well its own screen with the run's.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "control/BandContent.h"
#include "control/ModelState.h"
#include "control/ScreensText.h"
#include "control/Settings.h"
#include "model/WellGeometry.h"
#include "observations/ObservationFile.h"

namespace kelmo::control {
namespace {

// A record of ten readings with the comment lines given before its heading.
std::string Record(const std::string& comments) {
  std::string text = comments + "time (d); drawdown (m)\n";
  // std::to_string prints six decimals, so the first row reads "0.010000; 0.100000", split by the
  // same semicolon as the heading.
  for (int i = 1; i <= 10; ++i)
    text += std::to_string(0.01 * i) + "; " + std::to_string(0.1 * i) + "\n";
  return text;
}

// Checks a screen that must be present, in metres. The tolerance is absolute near 0 and relative
// for deep screens (1e-12 at 0 m, about 1.3e-11 at 12.192 m), because a value converted from feet
// or centimetres may differ from the literal in its last bits. The ASSERT leaves only this helper,
// so a missing screen is not dereferenced and the calling test goes on.
void ExpectScreen(const std::optional<model::ScreenInterval>& read, double top, double bottom) {
  ASSERT_TRUE(read.has_value());
  EXPECT_NEAR(read->Top, top, 1e-12 * (1 + top));
  EXPECT_NEAR(read->Bottom, bottom, 1e-12 * (1 + bottom));
}

// Sends each case through four routes that must agree: a setting for every file, the same setting
// in a file's section, a comment in the observation file, and the setting handed to the reader of
// a file without comments. Setting and Comment often use different units for one depth, so a wrong
// conversion in either shows up.
TEST(WellGeometrySettings, SettingsAndCommentsReadToTheSameDepths) {
  struct Case {
    const char* Setting;  // after "piezometer "
    const char* Comment;  // after "# "
    // Expected depths in metres. A piezometer given by one depth is an interval of no length, so
    // "depth = 6 m" gives Top = Bottom = 6.
    double Top, Bottom;
  };
  // 1 ft = 0.3048 m exactly.
  const Case cases[] = {
      {"screen = 5 8 m", "screen = 5 8 m", 5, 8},
      {"screen = 5 8", "screen = 5 8", 5, 8},
      {"screen = 500 800 cm", "screen = 5000 8000 mm", 5, 8},
      {"screen = 10 20 ft", "screen = 3.048 6.096 m", 3.048, 6.096},
      {"screen = 2,5 4,5 m", "screen = 2.5 4.5 metres", 2.5, 4.5},
      {"screen = 0 0 m", "depth = 0 m", 0, 0},
      {"screen = 6 6 m", "depth = 6 m", 6, 6},
      {"depth = 6 m", "depth = 600 cm", 6, 6},
      {"depth = 20 ft", "depth = 6.096", 6.096, 6.096},
      {"Depth = 7 M", "DEPTH = 7 m", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Setting);
    // The 17 is the number that the text's first line has in KelmoIn.txt; messages count on from
    // it.
    const Settings settings = ParseSettings(std::string("piezometer ") + c.Setting + "\n", 17);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(settings.Messages.empty()) << settings.Messages.front();
    ExpectScreen(settings.EveryFile.Piezometer, c.Top, c.Bottom);
    // In a file's section, for that file alone.
    const Settings section =
        ParseSettings(std::string("[file a.txt]\npiezometer ") + c.Setting + "\n", 17);
    // A section's value must not leak into the settings for every file, or b.txt below would
    // receive it too.
    EXPECT_FALSE(section.EveryFile.Piezometer.has_value());
    ExpectScreen(section.For("a.txt").Piezometer, c.Top, c.Bottom);
    EXPECT_FALSE(section.For("b.txt").Piezometer.has_value());
    // The file's comment, and the setting read with the file.
    const observations::ObservationFile commented =
        observations::ReadObservationFile(Record(std::string("# ") + c.Comment + "\n"));
    EXPECT_FALSE(commented.Failure.has_value());
    EXPECT_TRUE(commented.Messages.empty()) << commented.Messages.front();
    ExpectScreen(commented.Piezometer, c.Top, c.Bottom);
    // This record has no comments, so the screen can only come from the settings passed in. They
    // have no section here, so For("a.txt") gives the value meant for every file.
    ExpectScreen(observations::ReadObservationFile(Record(""), settings.For("a.txt")).Piezometer,
                 c.Top, c.Bottom);
  }
}

// Fixes the order of precedence: a file's section first, then the setting for every file, then the
// file's own comment. The winner replaces the whole interval; depths from two sources are not
// mixed.
TEST(WellGeometrySettings, TheSettingWinsOverTheFilesComment) {
  const Settings settings = ParseSettings("piezometer depth = 14 m\n", 17);
  const observations::ObservationFile file =
      observations::ReadObservationFile(Record("# screen = 2 5 m\n"), settings.For("a.txt"));
  ExpectScreen(file.Piezometer, 14, 14);
  // A section's over the one for every file.
  const Settings both =
      ParseSettings("piezometer depth = 14 m\n[file a.txt]\npiezometer screen = 1 3 m\n", 17);
  ExpectScreen(both.For("a.txt").Piezometer, 1, 3);
  ExpectScreen(both.For("b.txt").Piezometer, 14, 14);
}

TEST(WellGeometrySettings, TheRunsSettingsAreRead) {
  const Settings settings =
      ParseSettings("well screen = 0 12 m\nanisotropy = 0.1\naquifer thickness = 20 m\n", 17);
  EXPECT_TRUE(settings.Messages.empty());
  ExpectScreen(settings.WellScreen, 0, 12);
  ASSERT_TRUE(settings.Anisotropy.has_value());
  EXPECT_EQ(*settings.Anisotropy, 0.1);
  // The key may be written with a space, an underscore or a hyphen, and in either case. 40 ft x
  // 0.3048 = 12.192 m.
  ExpectScreen(ParseSettings("Well_Screen = 0 40 ft\n", 17).WellScreen, 0, 12.192);
  ExpectScreen(ParseSettings("well-screen = 150 850 cm\n", 17).WellScreen, 1.5, 8.5);
  // An optional compared with a number is unequal when it is empty, so this also checks that the
  // value was set. Ratios above 1 are accepted.
  EXPECT_EQ(ParseSettings("anisotropy = 1e3\n", 17).Anisotropy, 1e3);
}

// Each bad line must give exactly one message and set nothing. An interval of no length is refused
// for the pumped well, although a piezometer may have one, as "screen = 6 6 m" shows above.
TEST(WellGeometrySettings, BadValuesAreMessagesAndLeaveTheScreenUnset) {
  struct Case {
    const char* Line;
    const char* Message;
  };
  const Case cases[] = {
      {"well screen = 8 5 m",
       "KelmoIn.txt line 17: well screen '8 5 m': its top is below its "
       "bottom, not used"},
      {"well screen = 5 5 m", "KelmoIn.txt line 17: well screen '5 5 m' has no length, not used"},
      {"well screen = -1 5 m",
       "KelmoIn.txt line 17: well screen '-1 5 m' has a depth below 0, not used"},
      {"well screen = 5 m",
       "KelmoIn.txt line 17: well screen '5 m' is not top and bottom depths (m, cm, mm, ft), no"},
      {"well screen = a b",
       "KelmoIn.txt line 17: well screen 'a b' is not top and bottom depths (m, cm, mm, ft), no"},
      {"well screen = 1 2 furlongs",
       "KelmoIn.txt line 17: well screen '1 2 furlongs' is not top "
       "and bottom depths (m, cm, mm, f"},
      {"well screen = nan 5",
       "KelmoIn.txt line 17: well screen 'nan 5' is not top and bottom depths (m, cm, mm, ft)"},
      {"well screen = 0 inf",
       "KelmoIn.txt line 17: well screen '0 inf' is not top and bottom depths (m, cm, mm, ft)"},
      {"well screen = 1e400 2",
       "KelmoIn.txt line 17: well screen '1e400 2' is not top and bottom depths (m, cm, mm, ft)"},
      {"well screen =",
       "KelmoIn.txt line 17: well screen '' is not top and bottom depths (m, "
       "cm, mm, ft), not used"},
      {"piezometer screen = 9 3 m",
       "KelmoIn.txt line 17: piezometer screen '9 3 m': its top is below its bottom, not used"},
      {"piezometer depth = -2 m",
       "KelmoIn.txt line 17: piezometer depth '-2 m' is not a depth >= 0 (m, cm, mm, ft), not u"},
      {"piezometer depth = deep",
       "KelmoIn.txt line 17: piezometer depth 'deep' is not a depth >= 0 (m, cm, mm, ft), not u"},
      {"anisotropy = 0", "KelmoIn.txt line 17: anisotropy '0' is not a Kz/Kr > 0, not used"},
      {"anisotropy = -1", "KelmoIn.txt line 17: anisotropy '-1' is not a Kz/Kr > 0, not used"},
      {"anisotropy = inf", "KelmoIn.txt line 17: anisotropy 'inf' is not a Kz/Kr > 0, not used"},
      {"anisotropy = x", "KelmoIn.txt line 17: anisotropy 'x' is not a Kz/Kr > 0, not used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const Settings settings = ParseSettings(std::string(c.Line) + "\n", 17);
    // Fatal, because front() on the next line needs a message to be there.
    ASSERT_EQ(settings.Messages.size(), 1u);
    // Messages are compared up to 77 characters. The one for '8 5 m' is 79 characters when written
    // in full, so its expected text ends in "not us"; shorter ones are compared whole.
    EXPECT_EQ(settings.Messages.front(), std::string(c.Message).substr(0, 77));
    EXPECT_FALSE(settings.WellScreen || settings.EveryFile.Piezometer || settings.Anisotropy);
  }
  // The run's settings are not a file's.
  const Settings section =
      ParseSettings("[file a.txt]\nwell screen = 0 8 m\nanisotropy = 0.1\n", 17);
  ASSERT_EQ(section.Messages.size(), 2u);
  EXPECT_EQ(section.Messages[0],
            "KelmoIn.txt line 18: well screen is for the whole run, not a file");
  EXPECT_EQ(section.Messages[1],
            "KelmoIn.txt line 19: anisotropy is for the whole run, not a file");
  EXPECT_FALSE(section.WellScreen || section.Anisotropy);
}

// A bad comment costs only the screen: the file still reads without a failure, its one series is
// kept, and a single message names the line. A screen with one number is refused, since a point
// has to be written as a depth.
TEST(WellGeometrySettings, BadCommentsAreLeftOut) {
  const char* comments[] = {"# screen = 8 5 m\n", "# screen = 5\n", "# depth = -1 m\n",
                            "# depth = six m\n"};
  for (const char* comment : comments) {
    SCOPED_TRACE(comment);
    const observations::ObservationFile file = observations::ReadObservationFile(Record(comment));
    EXPECT_FALSE(file.Piezometer.has_value());
    ASSERT_FALSE(file.Failure.has_value()) << *file.Failure;
    ASSERT_EQ(file.Series.size(), 1u);
    ASSERT_EQ(file.Messages.size(), 1u);
    EXPECT_NE(file.Messages.front().find("line 1: "), std::string::npos) << file.Messages.front();
    EXPECT_NE(file.Messages.front().find("left out"), std::string::npos) << file.Messages.front();
  }
}

TEST(WellGeometrySettings, EachWellHasItsOwnPiezometerWithTheRunsScreen) {
  ModelState state;
  state.WellScreen = {0, 8};
  state.PiezometerScreen = {3, 4};
  state.AquiferThickness = 20;
  state.Anisotropy = 0.1;
  // Without observed data: the run's piezometer.
  model::WellGeometry curve = CurveGeometry(state);
  EXPECT_EQ(curve.Well, (model::ScreenInterval{0, 8}));
  EXPECT_EQ(curve.Piezometer, (model::ScreenInterval{3, 4}));
  EXPECT_EQ(curve.Thickness, 20);
  EXPECT_EQ(curve.Anisotropy, 0.1);
  // The added wells have no piezometer screen of their own until one is assigned. Well 1 is left
  // that way to show the fall back on the run's {3, 4}.
  state.Wells.resize(3);
  state.Wells[0].Piezometer = {14, 14};
  state.Wells[2].Piezometer = {2, 5};
  EXPECT_EQ(WellGeometryOf(state, 0).Piezometer, (model::ScreenInterval{14, 14}));
  EXPECT_EQ(WellGeometryOf(state, 1).Piezometer, (model::ScreenInterval{3, 4}));
  EXPECT_EQ(WellGeometryOf(state, 2).Piezometer, (model::ScreenInterval{2, 5}));
  EXPECT_EQ(WellGeometryOf(state, 2).Well, (model::ScreenInterval{0, 8}));
  // Selected counts from 0, so the curve now takes the last well's piezometer instead of the
  // run's.
  state.Selected = 2;
  EXPECT_EQ(CurveGeometry(state).Piezometer, (model::ScreenInterval{2, 5}));
  // Nothing set: whole screens, no thickness or anisotropy.
  const model::WellGeometry none = CurveGeometry(ModelState{});
  EXPECT_FALSE(none.Well.Set() || none.Piezometer.Set());
  // NaN stands for a value that was not given. It is unequal even to itself, so it has to be
  // tested with isnan and not with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(none.Thickness) && std::isnan(none.Anisotropy));
}

// Follows one description of the screens through the plain text, the row of the fit file and the
// report line. With nothing set the text is nullopt and the row is empty, so no blank entry is
// written.
TEST(WellGeometrySettings, TheFilesStateTheScreensOfASolutionThatReadsThem) {
  ModelState state;
  state.SolutionType = model::HantushPartial;
  EXPECT_EQ(ScreensText(state), std::nullopt);  // none set
  EXPECT_EQ(ScreensFitRow(state), "");
  state.WellScreen = {0, 8};
  // One screen is enough for a statement; the one not given is described as the whole thickness b.
  EXPECT_EQ(ScreensText(state), "well 0 to 8 m; piezometer whole b");
  state.PiezometerScreen = {6.5, 6.5};
  // Equal top and bottom are written as "at 6.5 m" and not as a range. The row has four fields,
  // the third empty, and ends in CR LF.
  EXPECT_EQ(ScreensFitRow(state), "screens,well 0 to 8 m; piezometer at 6.5 m,,m\r\n");
  EXPECT_EQ(ScreensReportLine(state), "Screens: well 0 to 8 m; piezometer at 6.5 m\r\n");
  state.Wells.resize(2);
  state.Wells[0].Name = "P1";
  // A name with a comma is not printed: the well appears as its position counted from 1, here
  // "well2".
  state.Wells[1].Name = "a,b";
  state.Wells[1].Piezometer = {1, 2};
  EXPECT_EQ(ScreensText(state), "well 0 to 8 m; P1 at 6.5 m, well2 1 to 2 m");
  // A solution of fully penetrating wells states none.
  state.SolutionType = model::Theis;
  EXPECT_EQ(ScreensText(state), std::nullopt);
}

TEST(WellGeometrySettings, TheBandSaysOnceWhenAScreenReachesBelowTheBase) {
  // Returns how many band lines speak of the base, and the last such text, so that one comparison
  // covers both the wording and its appearing once. The colour check inside is non-fatal because
  // an ASSERT cannot be used in a function that returns a value.
  const auto screenLines = [](const ModelState& state) {
    int n = 0;
    std::string text;
    for (const display::BandLine& line : ComposeBand(state))
      if (line.Text.find("below the base") != std::string::npos) {
        ++n;
        text = line.Text;
        EXPECT_EQ(line.Colour, 14);
      }
    return std::pair{n, text};
  };
  ModelState state;
  state.SolutionType = model::NeumanUnconfined;
  // For this solution b comes from the parameter set, not from state.AquiferThickness, which stays
  // unset throughout the test.
  state.ParamSet[model::solution_params::Thickness.Slot] = 20;
  state.WellScreen = {0, 8};
  state.PiezometerScreen = {20, 20};  // at the base: inside
  EXPECT_EQ(screenLines(state).first, 0);
  // Both screens now pass 20 m, yet only one line is expected: the well's takes the place of the
  // piezometer's.
  state.WellScreen = {0, 25};
  state.PiezometerScreen = {22, 22};
  EXPECT_EQ(screenLines(state), (std::pair{1, std::string("Well screen below the base b = 20 m: "
                                                          "no drawdown")}));
  state.WellScreen = {0, 8};
  EXPECT_EQ(screenLines(state),
            (std::pair{1, std::string("Piezometer below the base b = 20 m: no drawdown")}));
  // Each well has its own piezometer now, so the run's at 22 m no longer counts. P1 at 5 m is
  // inside and only P2 at 30 m is named.
  state.Wells.resize(2);
  state.Wells[0].Name = "P1";
  state.Wells[0].Piezometer = {5, 5};
  state.Wells[1].Name = "P2";
  state.Wells[1].Piezometer = {30, 30};
  EXPECT_EQ(screenLines(state),
            (std::pair{1, std::string("Piezometer of P2 below the base b = 20 m: no drawdown")}));
  // Theis reads no screens.
  state.SolutionType = model::Theis;
  EXPECT_EQ(screenLines(state).first, 0);
}

// The unconfined rows take b and Kz/Kr from lines 11 and 10: a setting that differs is
// named in one grey line as not used; one that agrees, or none, adds nothing.
TEST(WellGeometrySettings, TheBandSaysWhenTheThicknessOrAnisotropySettingIsNotUsed) {
  // rfind with position 0 can match only at the start of the text, so this collects the lines that
  // begin with "Not used: ".
  const auto notUsed = [](const ModelState& state) {
    std::vector<std::string> found;
    for (const display::BandLine& line : ComposeBand(state))
      if (line.Text.rfind("Not used: ", 0) == 0) found.push_back(line.Text);
    return found;
  };
  ModelState state;
  state.SolutionType = model::NeumanUnconfined;
  state.ParamSet[model::solution_params::Thickness.Slot] = 20;
  state.ParamSet[model::solution_params::Anisotropy.Slot] = 0.1;
  EXPECT_TRUE(notUsed(state).empty());
  state.AquiferThickness = 20;
  state.Anisotropy = 0.1;
  // Both settings equal the parameters that the solution uses, so there is nothing to report.
  EXPECT_TRUE(notUsed(state).empty());
  state.AquiferThickness = 15;
  EXPECT_EQ(notUsed(state),
            std::vector<std::string>{"Not used: aquifer thickness 15 m (b = 20 m)"});
  state.Anisotropy = 0.5;
  // Both differences share one line, each giving the setting first and the value in use in
  // brackets.
  EXPECT_EQ(notUsed(state), std::vector<std::string>{"Not used: aquifer thickness 15 m (b = 20 m); "
                                                     "anisotropy 0.5 (Kz/Kr = 0.1)"});
  // The KGS row reads them from the settings; Theis neither.
  for (const model::SolutionType other : {model::KgsSlugTest, model::Theis}) {
    // The differing settings 15 and 0.5 stay in the state, so the silence comes from the solution
    // type alone.
    state.SolutionType = other;
    EXPECT_TRUE(notUsed(state).empty());
  }
}

// The slug test of a partially penetrating well states its screen and the thickness it
// lies in, and the band says when the thickness is missing or the screen below the base.
TEST(WellGeometrySettings, TheSlugTestOfAPartialScreenStatesItAndItsThickness) {
  // Joins every band line that begins with "Well screen", so an unexpected second line would also
  // break the comparison.
  const auto bandText = [](const ModelState& state) {
    std::string text;
    for (const display::BandLine& line : ComposeBand(state))
      if (line.Text.rfind("Well screen", 0) == 0) text += line.Text;
    return text;
  };
  ModelState state;
  state.SolutionType = model::KgsSlugTest;
  EXPECT_EQ(ScreensText(state), std::nullopt);
  EXPECT_EQ(bandText(state), "");
  state.WellScreen = {2, 4};
  // Without a thickness the screen is still stated, with b marked as not given, while the band
  // tells the user that the well is treated as fully penetrating.
  EXPECT_EQ(ScreensText(state), "tested well 2 to 4 m; b not given");
  EXPECT_EQ(bandText(state), "Well screen without an aquifer thickness: fully penetrating");
  state.AquiferThickness = 20;
  EXPECT_EQ(ScreensFitRow(state), "screens,tested well 2 to 4 m; b 20 m,,m\r\n");
  EXPECT_EQ(bandText(state), "");
  // The screen runs from 2 to 4 m, so its top is still above the base at 3 m; a bottom below the
  // base is enough for the message.
  state.AquiferThickness = 3;
  EXPECT_EQ(bandText(state), "Well screen below the base b = 3 m: no head");
}

}  // namespace
}  // namespace kelmo::control
