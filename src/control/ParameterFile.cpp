#include "control/ParameterFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelmo::control {

namespace {

using namespace model;

constexpr std::size_t FieldWidth = 11;
constexpr std::size_t MaxFileNameLength = 255;

template <typename Choice>
struct Keyword {
  std::string_view Text;
  Choice Value;
};
constexpr std::array<Keyword<SolutionType>, 6> SolutionKeywords = {{{"DisBound", DischargeBoundary},
                                                      {"RechBound", RechargeBoundary},
                                                      {"SemiBound", Semibounded},
                                                      {"Leaky", LeakyArtesian},
                                                      {"Strip", StripAquifer},
                                                      {"SemiStrip", SemiboundedStrip}}};
constexpr std::array<Keyword<GraphType>, 3> ScaleKeywords = {
    {{"LinGrap", Linear}, {"LogGrap", LogLog}, {"RootGrap", Root}}};
constexpr std::string_view DistanceKeyword = "DistDd";

// Keywords match the whole field exactly, case included.
template <typename Choice, std::size_t N>
Choice MatchKeyword(const std::string& field, const std::array<Keyword<Choice>, N>& keywords,
                    Choice otherwise) {
  for (const Keyword<Choice>& k : keywords)
    if (field == k.Text) return k.Value;
  return otherwise;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest text that reads back as the value, for the messages.
std::string ShowValue(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

void ReportKept(platform::Console& console, int line, const std::string& field,
                std::string_view why, std::string_view name, double kept) {
  console.WriteLine("Line " + std::to_string(line) + " of " + std::string(ParameterFileName) +
                    ": \"" + field + "\" " + std::string(why) + "; " + std::string(name) +
                    " stays " + ShowValue(kept));
}

// A value line: the converted value, or the default kept with a message.
// Returns whether a message was written.
bool ReadValue(std::istream& file, platform::Console& console, int line, std::string_view name,
               double& target) {
  const RealField field = ReadRealLine(file);
  if (field.Value) {
    target = *field.Value;
    return false;
  }
  ReportKept(console, line, field.Text, "is not a number", name, target);
  return true;
}

}  // namespace

std::string RemoveSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text)
    if (c != ' ') result += c;
  return result;
}

std::string ReadWholeLine(std::istream& file) {
  std::string line;
  if (!std::getline(file, line)) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string ReadFieldLine(std::istream& file) {
  const std::string line = ReadWholeLine(file);
  return RemoveSpaces(std::string_view(line).substr(0, FieldWidth));
}

std::optional<double> ConvertReal(std::string_view field) {
  // The syntax is checked here, so that the conversion sees only plain decimal numbers
  // (it would also take "inf", "nan" and hexadecimal digits).
  std::size_t i = 0;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const std::size_t unsignedStart = i;
  std::size_t digits = 0;
  // The decimal exponent of the first significant digit, before the E part: enough to
  // tell a value too small for a double from one too large.
  long leadingPower = 0;
  bool significant = false;
  while (i < field.size() && IsDigit(field[i])) {
    if (field[i] != '0') significant = true;
    if (significant) ++leadingPower;
    ++i, ++digits;
  }
  --leadingPower;  // one digit before the point is 10^0
  if (i < field.size() && field[i] == '.') {
    ++i;
    while (i < field.size() && IsDigit(field[i])) {
      if (!significant) {
        if (field[i] != '0') significant = true;
        else --leadingPower;
      }
      ++i, ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (i < field.size() && (field[i] == 'E' || field[i] == 'e')) {
    ++i;
    const bool exponentNegative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < field.size() && IsDigit(field[i])) {
      // Saturated: anything this large is out of the double range either way.
      if (exponent < 100000) exponent = exponent * 10 + (field[i] - '0');
      ++i, ++exponentDigits;
    }
    if (exponentDigits == 0) return std::nullopt;
    if (exponentNegative) exponent = -exponent;
  }
  if (i != field.size()) return std::nullopt;

  // from_chars reads the same text in every locale (strtod would stop at the point where
  // the locale's decimal separator is a comma). It takes no '+', hence the unsigned part.
  // A field is at most 11 characters, but the check does not rely on it.
  const char* first = field.data() + unsignedStart;
  const char* last = field.data() + field.size();
  double value = 0;
  const std::from_chars_result result = std::from_chars(first, last, value);
  if (result.ptr != last) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range is no value; below it, the value rounds to a zero of its
    // sign, as a decimal conversion does.
    if (!significant || leadingPower + exponent >= 0) return std::nullopt;
    value = 0.0;
  } else if (result.ec != std::errc() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

RealField ReadRealLine(std::istream& file) {
  RealField field;
  field.Text = ReadFieldLine(file);
  field.Value = ConvertReal(field.Text);
  return field;
}

void ReadParameterFile(ModelState& state, platform::Console& console,
                       platform::FileSystem& files) {
  state.SolutionType = defaults::SolutionType;
  state.GraphType = defaults::GraphType;
  state.DistanceMode = defaults::DistanceMode;
  for (int i = 1; i <= 9; ++i) state.ParamSet[i] = defaults::Params[i];
  state.StartDistance = defaults::StartDistance;
  state.StartTime = defaults::StartTime;
  state.PointsCount = defaults::PointsCount;

  const std::unique_ptr<std::istream> file = files.OpenForReading(std::string(ParameterFileName));
  if (!file) {
    console.WriteLine("Unable to read file " + std::string(ParameterFileName));
    state.ShowObserved = false;
    console.Delay(1000);
    return;
  }
  state.ShowObserved = true;

  state.SolutionType = MatchKeyword(ReadFieldLine(*file), SolutionKeywords, Theis);
  state.GraphType = MatchKeyword(ReadFieldLine(*file), ScaleKeywords, Semilog);
  state.DistanceMode = ReadFieldLine(*file) == DistanceKeyword;

  bool reported = false;
  for (int i = 1; i <= 9; ++i)
    reported |= ReadValue(*file, console, 3 + i, ParamLabel[i], state.ParamSet[i]);
  reported |= ReadValue(*file, console, 13, "StartTime", state.StartTime);
  reported |= ReadValue(*file, console, 14, "StartDistance", state.StartDistance);

  // Line 15: rounded half to even (the default rounding mode), capped at the table size.
  const RealField count = ReadRealLine(*file);
  if (!count.Value) {
    ReportKept(console, 15, count.Text, "is not a number", "PointsCount", state.PointsCount);
    reported = true;
  } else {
    const double rounded = std::nearbyint(*count.Value);
    if (rounded > MaxPointsCount) {
      state.PointsCount = MaxPointsCount;
    } else if (rounded < INT16_MIN) {
      ReportKept(console, 15, count.Text, "is below -32768", "PointsCount", state.PointsCount);
      reported = true;
    } else {
      state.PointsCount = static_cast<std::int16_t>(rounded);
    }
  }

  std::string name = ReadWholeLine(*file);
  if (name.size() > MaxFileNameLength) name.resize(MaxFileNameLength);
  state.DisplayFileName = name;

  // The messages stay in view a moment before the next screen replaces them.
  if (reported) console.Delay(1000);
}

}  // namespace kelmo::control
