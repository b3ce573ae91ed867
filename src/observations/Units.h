#pragma once
// Units as headers and comment lines write them, to the program's days, metres and m3/day.
// Case is ignored and surrounding blanks trimmed; an unknown unit gives nullopt.

#include <optional>
#include <string_view>

namespace kelmo::observations {

// s, sec, secs, second(s); min, mins, minute(s); h, hr, hrs, hour(s); d, day(s).
// The result is the length of one unit in days.
std::optional<double> TimeUnitDays(std::string_view unit);

// m, metre(s), meter(s); cm; mm; ft, foot, feet. A datum after the unit is allowed
// ("m asl", "m bgl", "m.a.s.l.", "masl", "mbgl", "mbtoc"). The result is in metres.
std::optional<double> LengthUnitMetres(std::string_view unit);

// m3/d, m3/day, m3/h, m3/hr, m3/s, m3/min, l/s, l/min; ft3/s (cfs), ft3/min, ft3/d; US
// gallons per minute (gpm, gal/min, us gpm) and Imperial ones (igpm, imp gpm); ^3 and ³
// for 3. The result is in m3/day.
std::optional<double> DischargeUnitM3PerDay(std::string_view unit);

}  // namespace kelmo::observations
