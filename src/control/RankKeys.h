#pragma once
// Key M (either case): which model the record supports. Every solution the record
// allows is fitted to the observed points (fit/ModelRanking) and the band lists them
// ranked by AICc, with a progress line once the fits take longer than FirstProgressMs.
// The next key picks one by its digit or letter: it then stands as after key 8 (its
// values become the model's, U goes back to the model from before key M); any other key
// keeps the model as it was.

#include <functional>
#include <string>
#include <vector>

#include "control/ModelState.h"
#include "control/Prompts.h"
#include "display/Band.h"
#include "fit/ModelRanking.h"
#include "platform/Clock.h"
#include "platform/FrameBuffer.h"

namespace kelmo::control {

// 'm' and 'M'.
KeySet RankKeys();

// The band shows its first progress line this long after key M, then one at most every
// ProgressEveryMs.
inline constexpr int FirstProgressMs = 200, ProgressEveryMs = 100;

// What key M uses beyond the state: the frame the band is drawn on, the reader of the
// pick, the clock that times the fits, and what shows the frame as it stands (the
// presenter shows it by itself only when a key is read).
struct RankScreen {
  platform::FrameBuffer& Frame;
  const ReadKeyFn& ReadKey;
  platform::Clock& Clock;
  std::function<void()> Show;
};

enum class RankOutcome {
  Kept,           // nothing picked, or no ranking: the model is as it was
  Taken,          // a ranked fit now stands (values, and perhaps the solution, changed)
  KeysExhausted,  // the keys ran out while the ranking waited for the pick
};

// Carries out key M on the state. Without observed points against time on the graph it
// ranks nothing and says why in KeyMessages, as key 8 does.
RankOutcome HandleRankKey(ModelState& state, const RankScreen& screen);

// The band while the pick is awaited: a heading, then each fit with its key (1 to 9,
// then a to z), its AICc, RMSE, free parameters and values with standard errors, marked
// "at bound" or "undetermined" where it is; the last of them in short form on shared
// lines where the band has no row for each. At most display::BandRows lines of 78
// characters.
std::vector<display::BandLine> RankBandLines(const std::vector<fit::RankedFit>& ranked);

// The key that picks entry index of a ranking ('1' for the first), 0 past the last key.
char RankPickKey(std::size_t index);

// The band's line while the fits run: "Ranking models: 3 of 7 fitted, 0.4 s".
std::string RankProgressLine(int done, int total, double seconds);

// Makes a ranked fit the model, as key 8 leaves its own: its solution, its free values,
// LastFit, and the model before (solution and values) for U. False for a failed fit,
// which changes nothing.
bool TakeRankedFit(ModelState& state, const fit::RankedFit& ranked);

}  // namespace kelmo::control
