#pragma once
// Small pieces of text handling shared by the readers of observation text files:
// trimming fields, matching column names, quoting a file's bytes in messages and
// reading a value with its unit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::observations {

// text without the blanks and tabs around it.
std::string_view Trim(std::string_view text);

// Lower case, '_' and '-' as blanks, runs of blanks as one: how column names are matched.
std::string NormalName(std::string_view text);
// NormalName(text) when it has at most most characters, else nullopt; it reads no more of
// text than it needs to tell, so that a field of a million characters costs nothing.
std::optional<std::string> ShortNormalName(std::string_view text, std::size_t most);

// A well's name as the screen can show it: printable ASCII, at most 40 characters.
std::string Printable(std::string_view text);

// Bytes of a file quoted in a message: in single quotes, printable ASCII only, the
// first 20 characters followed by "..." when there are more.
std::string Quote(std::string_view text);

// value in six significant digits, as messages show it; "?" should it not fit.
std::string Number(double value);

// "line 12: ", the start of a message about one line.
std::string Line(std::size_t number);

// "788 m3/d", "12.5m", "2,5": the number and the unit after it (empty when none).
struct Quantity {
  double Value;
  std::string_view Unit;  // a view into the text read
};
std::optional<Quantity> ReadQuantity(std::string_view text);

// A quantity in the program's units: its value times the factor unitFactor (one of
// Units.h) gives its unit, a value without a unit taken as it stands. nullopt when the
// number or the unit is not understood.
std::optional<double> ReadInUnits(std::string_view text,
                                  std::optional<double> (*unitFactor)(std::string_view));

}  // namespace kelmo::observations
