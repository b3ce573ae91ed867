#include "control/TitleScreen.h"

namespace kelmo::control {

namespace {
constexpr int Cyan = 3, Black = 0;
// One start in this many shows the title.
constexpr int TitleOdds = 9;
}  // namespace

bool ShowTitleScreen(platform::Console& console, platform::Keyboard& keys) {
  if (console.Random(TitleOdds) != 0) return true;
  console.TextColor(Cyan);
  console.TextBackground(Black);
  console.ClrScr();
  console.WriteLine("                              Kelmo");
  console.WriteLine();
  console.WriteLine("                            Feb. 1998");
  for (int i = 0; i < 4; ++i) console.WriteLine();
  console.WriteLine(
      "   The files should include: Kelmo.EXE, Kelmo.TXT, KelmoIn.TXT, and Kelmo.ICO,");
  console.WriteLine("EGAVGA.BGI, and possibly a file with the extension '.CDT'.");
  console.WriteLine();
  return PressAnyKey(console, keys);
}

bool PressAnyKey(platform::Console& console, platform::Keyboard& keys) {
  // A key typed before the prompt shows must not end the pause.
  keys.DiscardWaiting();
  console.Write("Press any key...");
  const std::optional<std::uint8_t> key = keys.ReadKey();
  if (!key) return false;
  // An extended key is taken whole, so its scan code is not left for the next reader.
  if (*key == 0 && !keys.ReadKey()) return false;
  return true;
}

}  // namespace kelmo::control
