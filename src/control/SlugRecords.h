#pragma once
// Slug tests at start-up: which observation wells are slug records, the initial
// displacement H0 of each, and their readings divided by it, so that the graph, the
// misfit and the fit compare H/H0 with the slug solutions' H/H0 (solutions/SlugHead.h).
//
// A well is a slug record when line 1 names a slug solution, or when its file or its
// settings give H0 or the slug volume. Its H0, the first of:
//   1. "H0 = 0.5 m" in KelmoIn.txt (for every file, or in the file's [file NAME] section);
//   2. "slug volume = 3.9 L" there: H0 = V / (pi rc^2), rc the CasingRad of line 11;
//   3. "# H0 = 0.5 m" in the record's own comment lines;
//   4. "# slug volume = 3.9 L" there;
//   5. the first reading, which a line of the band then says: it lies a little below
//      the true H0 when the first reading comes some time after the slug.
// Only the size of a given H0 counts; its sign is the first reading's, so a slug in or out,
// recorded as heads or as drawdowns, gives H/H0 from 1 down to 0.
//
// The readings stay divided for the whole run, whichever solution key 3 then chooses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/ModelState.h"
#include "display/Band.h"
#include "display/FrameDescription.h"
#include "model/Keys.h"
#include "model/Observation.h"
#include "fit/TimeLag.h"
#include "observations/FileSettings.h"
#include "observations/SlugSettings.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

struct Settings;

// Whether solution models the normalized head of a slug test.
bool IsSlugSolution(int solution);
// The screen's ordinate title: "H/H0" under a slug solution, empty (the usual "Drawdown m")
// otherwise.
std::string_view ScreenOrdinateTitle(int solution);
// The screen's small times on a log axis: as powers under a slug solution (a slug test lasts
// seconds to minutes, 1e-5 days and less), in the usual fixed point otherwise.
display::SmallAbscissa ScreenSmallAbscissa(const ModelState& state);

enum class H0Source { Setting, SettingVolume, Comment, CommentVolume, FirstReading };

struct SlugStart {
  double H0 = 0;  // m, with the sign of the readings
  H0Source Source = H0Source::FirstReading;
};

// Pure: the H0 of a record by the order above, rc (m) for a volume; nullopt when the record
// has no finite reading other than 0 to give the sign (or, for 5, the value). why says
// what was passed over (a volume without a usable rc), else stays empty.
std::optional<SlugStart> SlugH0Of(const observations::FileSettings& settings,
                                  const observations::SlugComments& comments, double rc,
                                  const std::vector<model::Observation>& points, std::string& why);

// Pure: each reading divided by h0 (not 0).
void NormaliseSlugReadings(std::vector<model::Observation>& points, double h0);

// The line that says where a record's H0 came from, under 78 characters.
std::string SlugH0Line(const std::string& well, const SlugStart& start);

// At start-up, after the observation files and the schedule: the aquifer thickness of the
// settings; then each slug record's H0 (its file read again for its comment lines) and
// its readings divided by it, with a line each on the console and in the band. A slug
// run drops a pumping schedule, which H/H0 does not follow, with a line that says so.
void TakeSlugRecords(ModelState& state, platform::Console& console, platform::FileSystem& files,
                     const Settings& settings);

// Pure: an under-damped (oscillating) record, as high-K aquifers give: H/H0 goes through
// the static level by more than OscillationDepth after a reading above it. The lowest H/H0
// of such a record; nullopt for one that falls to 0 and stays there, as the over-damped
// models (Cooper et al., the skin zone) do. The depth stands well clear of the noise of
// a record's tail near 0.
inline constexpr double OscillationDepth = 0.05;
std::optional<double> SlugOscillation(const std::vector<model::Observation>& points);

// Keys 8 and M under a slug solution: refused, with the line that says why, when a slug
// record oscillates; empty otherwise.
std::vector<std::string> OscillatingSlugRefusal(const ModelState& state);

// Keys '[' and ']' under a slug solution: Hvorslev's window of the selected record moved
// earlier (towards H/H0 = 1) or later by StepOfWindow of H/H0, its width kept, within 1 and
// 0.01; a band line says when it can go no further, or that the keys are for slug records.
inline constexpr model::KeyCode TimeLagEarlier = '[', TimeLagLater = ']';
inline constexpr double StepOfWindow = 0.05;
// True when the window moved: the graph is then drawn again, with the line in its new place.
model::KeySet TimeLagKeys();
bool MoveTimeLagWindow(ModelState& state, bool earlier);
// Pure: Hvorslev's line of the selected slug record over its window, H/H0 = e^(a - t/T0)
// at TimeLagLineSamples times log-even from the window's first reading to its last, under
// a slug solution with the observed points shown against time; empty otherwise.
inline constexpr int TimeLagLineSamples = 40;
std::vector<model::Observation> TimeLagLinePoints(const ModelState& state);
// The line on the graph, in light red, under the observed points and the curve.
inline constexpr std::uint8_t TimeLagLineColour = display::colour::LightRed;
void PlotTimeLagLine(const ModelState& state, platform::FrameBuffer& screen);
// The band line of the selected slug record's time lag, under a slug solution:
// "Hvorslev: T0 = 3.51 min, H/H0 0.85-0.15, 16 points, K = 0.744 m/d ([ ])".
void AppendTimeLagLine(const ModelState& state, std::vector<display::BandLine>& lines);

// Pure: Hvorslev's time lag of well (its readings as H/H0) over the state's window, and K
// when the screen length is given (NaN otherwise); nullopt when the window holds too few.
struct WellTimeLag {
  fit::TimeLag Lag;
  double K = 0;  // m/day
};
std::optional<WellTimeLag> TimeLagOf(const ModelState& state, const ObservationWell& well);
// The band line of it, under 78 characters: T0 and the window in minutes, K in m/day.
std::string TimeLagLine(const std::string& well, const WellTimeLag& lag);

// Pure: Bouwer and Rice's (1976) K of well over the same window and line as Hvorslev's,
// with the screen length Le, the screen bottom depth Lw and the aquifer thickness b of the
// settings and the screen radius rw and casing radius rc of the model; nullopt without a
// screen bottom depth (the method is then not asked for) or a line. LogRadius and K are
// NaN, with Why saying what is missing or out of range, when they cannot be had.
struct WellBouwerRice {
  fit::TimeLag Lag;
  double LogRadius = 0;  // ln(Re/rw)
  double K = 0;          // m/day
  std::string Why;
};
std::optional<WellBouwerRice> BouwerRiceOf(const ModelState& state, const ObservationWell& well);
// Its band line under Hvorslev's, under a slug solution with a screen bottom depth:
// "Bouwer-Rice: ln(Re/rw) = 2.64, K = 0.612 m/d (same window)".
void AppendBouwerRiceLine(const ModelState& state, std::vector<display::BandLine>& lines);

// Pure: the fit table text with, at its end, the time lag of the selected slug record
// (hvorslev_T0, day; hvorslev_window_start and _end, day; hvorslev_K, m/day, with a screen
// length), then with a screen bottom depth Bouwer and Rice's (bouwer_rice_ln_Re_rw, and
// bouwer_rice_K, m/day, where they can be had), under a slug solution; the text unchanged
// otherwise.
std::string WithTimeLagRows(const std::string& table, const ModelState& state);

// Pure: the fit table text with, after the row of T ("Trans,..."), the hydraulic
// conductivity K = T / b (m/day) for the aquifer thickness b, its standard error that of
// T over b ("held" where T is). The text unchanged without a Trans row or a usable b.
std::string WithConductivityRow(const std::string& table, std::optional<double> thickness);

}  // namespace kelmo::control
