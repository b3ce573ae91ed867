#pragma once
// Help on the graph: H (either case), '?' or F1 lists every key of the graph in the band
// until the next key, and a hint row names the added keys whenever the band is otherwise
// empty.

#include <string>
#include <string_view>
#include <vector>

#include "control/ModelState.h"
#include "display/Band.h"

namespace kelmo::control {

// One key of the graph (or a pair that acts as one) and what it does, as the help says.
struct KeyHelp {
  std::string_view Keys;
  std::string_view Does;
};

// Every key the graph reads, once, in the order the help lists them.
const std::vector<KeyHelp>& GraphKeysHelp();

// The help as band lines: "keys does" items, as many to a row as fit, three blanks
// apart.
std::vector<display::BandLine> HelpLines();

// The row that stands in the band when nothing else does.
constexpr std::string_view BandHint = "H help  8 fit  M rank  D derivative  W well  0 figures";

// H, h, '?' and F1 (beside CommandKeys and RankKeys).
KeySet HelpKeys();

// The help key: the help lines become the key's messages.
void HandleHelpKey(ModelState& state);

}  // namespace kelmo::control
