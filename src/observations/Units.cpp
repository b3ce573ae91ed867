#include "observations/Units.h"

#include <array>
#include <string>
#include <utility>

namespace kelmo::observations {

namespace {

std::string Lower(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  text = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

template <std::size_t N>
std::optional<double> Look(const std::array<std::pair<std::string_view, double>, N>& table,
                           std::string_view key) {
  for (const auto& [name, factor] : table)
    if (name == key) return factor;
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, double>, 17> TimeUnits = {{
    {"s", 1.0 / 86400},
    {"sec", 1.0 / 86400},
    {"secs", 1.0 / 86400},
    {"second", 1.0 / 86400},
    {"seconds", 1.0 / 86400},
    {"min", 1.0 / 1440},
    {"mins", 1.0 / 1440},
    {"minute", 1.0 / 1440},
    {"minutes", 1.0 / 1440},
    {"h", 1.0 / 24},
    {"hr", 1.0 / 24},
    {"hrs", 1.0 / 24},
    {"hour", 1.0 / 24},
    {"hours", 1.0 / 24},
    {"d", 1.0},
    {"day", 1.0},
    {"days", 1.0},
}};

constexpr std::array<std::pair<std::string_view, double>, 10> LengthUnits = {{
    {"m", 1.0},
    {"metre", 1.0},
    {"metres", 1.0},
    {"meter", 1.0},
    {"meters", 1.0},
    {"cm", 0.01},
    {"mm", 0.001},
    {"ft", 0.3048},  // international foot
    {"foot", 0.3048},
    {"feet", 0.3048},
}};

// Datums glued to the metre in logger exports: above sea level, below ground level,
// below top of casing.
constexpr std::array<std::string_view, 6> GluedMetreDatums = {"asl",  "amsl", "bgl",
                                                              "btoc", "nn",   "ngl"};

// One cubic foot is 0.028316846592 m3 exactly; a US gallon 3.785411784 l and an Imperial
// gallon 4.54609 l, both exactly. "gpm" and "gal/min" are US gallons, as US well records
// write them; Imperial gallons are named so.
constexpr double CubicFoot = 0.028316846592, UsGallon = 3.785411784e-3, ImperialGallon = 4.54609e-3;
constexpr std::array<std::pair<std::string_view, double>, 24> DischargeUnits = {{
    {"m3/d", 1.0},
    {"m3/day", 1.0},
    {"m3/h", 24.0},
    {"m3/hr", 24.0},
    {"m3/s", 86400.0},
    {"l/s", 86.4},
    {"l/sec", 86.4},
    {"l/min", 1.44},
    {"m3/min", 1440.0},
    {"ft3/s", CubicFoot * 86400},
    {"ft3/sec", CubicFoot * 86400},
    {"cfs", CubicFoot * 86400},
    {"ft3/min", CubicFoot * 1440},
    {"ft3/d", CubicFoot},
    {"ft3/day", CubicFoot},
    {"gpm", UsGallon * 1440},
    {"gal/min", UsGallon * 1440},
    {"us gpm", UsGallon * 1440},
    {"usgpm", UsGallon * 1440},
    {"usgal/min", UsGallon * 1440},
    {"igpm", ImperialGallon * 1440},
    {"imp gpm", ImperialGallon * 1440},
    {"impgal/min", ImperialGallon * 1440},
    {"ukgal/min", ImperialGallon * 1440},
}};

}  // namespace

std::optional<double> TimeUnitDays(std::string_view unit) { return Look(TimeUnits, Lower(unit)); }

std::optional<double> LengthUnitMetres(std::string_view unit) {
  const std::string key = Lower(unit);
  if (const auto factor = Look(LengthUnits, key)) return factor;
  // "m asl", "m.a.s.l.", "ft bgl": the unit is the first word.
  const auto end = key.find_first_of(" .");
  if (end != std::string::npos && end > 0) return Look(LengthUnits, key.substr(0, end));
  if (key.size() > 1 && key[0] == 'm') {
    for (const auto datum : GluedMetreDatums)
      if (key.substr(1) == datum) return 1.0;
  }
  return std::nullopt;
}

std::optional<double> DischargeUnitM3PerDay(std::string_view unit) {
  std::string key = Lower(unit);
  // ^3 and the superscript three (UTF-8 C2 B3) are written as 3: m^3, ft³.
  for (const std::string_view cube : {std::string_view("^3"), std::string_view("\xC2\xB3")}) {
    if (const auto at = key.find(cube); at != std::string::npos) key.replace(at, cube.size(), "3");
  }
  return Look(DischargeUnits, key);
}

}  // namespace kelmo::observations
