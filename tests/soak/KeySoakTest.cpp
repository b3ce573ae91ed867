// A key soak of the whole program: seeded random parameter files (every solution, scale
// and abscissa, extreme values included), now and then observations on line 16 (a random
// display file, a random text table, well-formed or damaged, or a ';' list of several),
// and long random key sequences with every command key, the fit, the figures and the
// derivative ones included, each run through kelmo-headless in a folder of its own. A run
// must end by itself with exit code 0 (Esc) or 2 (the key script ran out), write no
// sanitizer report, and leave each output file either absent or complete.
//
// KELMO_SOAK_RUNS sets the number of runs (default 150); a failure names its seed, and
// KELMO_SOAK_SEED=N repeats that one run alone.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value that fits the 11 columns of a parameter line.
std::string RandomValue(std::mt19937& random) {
  static const char* const Extremes[] = {"0",    "-1",    "1e-300", "1e300", "-1e300",   "1e-30",
                                         "1e30", "1e999", "word",   "",      "0.0000001"};
  std::uniform_int_distribution<int> pick(0, 9);
  if (pick(random) < 3) {
    std::uniform_int_distribution<int> extreme(0, std::size(Extremes) - 1);
    return Extremes[extreme(random)];
  }
  std::uniform_real_distribution<double> exponent(-4, 4);
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", std::pow(10.0, exponent(random)));
  return text;
}

std::string ParameterFile(std::mt19937& random, const std::string& observations) {
  static const char* const Solutions[] = {"Theis", "DisBound", "RechBound", "SemiBound",
                                          "Leaky", "Strip",    "SemiStrip"};
  static const char* const Scales[] = {"LinGrap", "Semilog", "LogGrap", "RootGrap"};
  std::uniform_int_distribution<int> solution(0, 6), scale(0, 3), coin(0, 1);
  std::ostringstream file;
  file << Solutions[solution(random)] << "\r\n"
       << Scales[scale(random)] << "\r\n"
       << (coin(random) ? "DistDd" : "Time") << "\r\n";
  for (int line = 4; line <= 12; ++line) file << RandomValue(random) << "\r\n";
  file << (coin(random) ? "0.000694444" : RandomValue(random)) << "\r\n";
  file << (coin(random) ? "1" : RandomValue(random)) << "\r\n";
  std::uniform_int_distribution<int> count(-5, 120);
  file << count(random) << "\r\n";
  file << observations << "\r\n";
  return file.str();
}

void PutDouble(std::string& bytes, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

std::string DisplayFile(std::mt19937& random) {
  std::uniform_int_distribution<int> records(0, 260), byte(0, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  std::string bytes;
  const int count = records(random);
  double time = 0.001;
  for (int i = 0; i <= count; ++i) {
    bytes.push_back(byte(random) == 0 ? 1 : 0);
    bytes.push_back(byte(random) == 0 ? 0 : 1);
    time *= 1.0 + unit(random);
    PutDouble(bytes, byte(random) == 0 ? 0.0 : time);
    PutDouble(bytes, unit(random) * 10);
    PutDouble(bytes, byte(random) == 0 ? 0.0 : 200.0);
  }
  std::uniform_int_distribution<int> cut(0, 25);
  bytes.resize(bytes.size() - std::min<std::size_t>(bytes.size(), cut(random)));
  return bytes;
}

// A number as a spreadsheet or a logger writes it, with a decimal comma when asked.
std::string Decimal(double value, bool decimalComma) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string written = text;
  if (decimalComma)
    for (char& c : written)
      if (c == '.') c = ',';
  return written;
}

// A field a reader must refuse or survive: empty, out of the double range, not a number.
std::string BadField(std::mt19937& random) {
  static const char* const Bad[] = {"",
                                    "1e308",
                                    "1e999",
                                    "-1e999",
                                    "-1e300",
                                    "1e-320",
                                    "123456789012345678901234567890123456789012345",
                                    "NaN",
                                    "inf",
                                    "-",
                                    "n/a",
                                    "0x1p4",
                                    "1.2.3",
                                    "--5",
                                    "1e",
                                    "+",
                                    "\"",
                                    "\"3\"",
                                    "1,2,3"};
  std::uniform_int_distribution<int> pick(0, std::size(Bad) - 1);
  return Bad[pick(random)];
}

std::string JunkBytes(std::mt19937& random) {
  std::uniform_int_distribution<int> count(1, 6), byte(0, 255);
  std::string junk;
  for (int i = count(random); i > 0; --i) junk.push_back(static_cast<char>(byte(random)));
  return junk;
}

// A reading's date and clock time, seconds after 2024-03-05 08:00:00 (kept within March).
std::string DateTime(long seconds, bool iso) {
  seconds += 8 * 3600;
  const long day = 5 + seconds / 86400, hour = seconds / 3600 % 24, minute = seconds / 60 % 60,
             second = seconds % 60;
  char text[40];
  std::snprintf(text, sizeof text,
                iso ? "2024-03-%02ld %02ld:%02ld:%02ld" : "%02ld.03.2024 %02ld:%02ld:%02ld", day,
                hour, minute, second);
  return text;
}

// A random text table of observations in one of the forms a test might come in (CSV,
// a textbook table, a bare two-column table, semicolons with decimal commas, a logger
// export with dates, several wells in one file, arbitrary column names, a table against
// distance), most of them clean, some with a few damaged rows, a few mostly damaged:
// junk bytes, missing and empty fields, huge numbers, times going backwards, long lines.
std::string TextObservationFile(std::mt19937& random) {
  std::uniform_int_distribution<int> form(0, 7), coin(0, 1), percent(0, 99);
  std::uniform_real_distribution<double> unit(0, 1);
  static const int DamageRates[] = {0, 0, 0, 1, 5, 30};
  std::uniform_int_distribution<int> damagePick(0, std::size(DamageRates) - 1);
  const int damage = DamageRates[damagePick(random)];
  const int sizeClass = percent(random);
  std::uniform_int_distribution<int> few(0, 12), some(12, 120), many(120, 260), lots(260, 2500);
  int rows = sizeClass < 25   ? few(random)
             : sizeClass < 80 ? some(random)
             : sizeClass < 93 ? many(random)
                              : lots(random);
  const int ends = percent(random);
  const std::string eol = ends < 45 ? "\r\n" : ends < 90 ? "\n" : "\r";

  std::string text;
  if (percent(random) < 5) text += "\xEF\xBB\xBF";
  const auto line = [&](const std::string& content) { text += content + eol; };
  static const char* const RateUnits[] = {"m3/d", "m3/h", "m3/s", "l/s", "l/min", "", "acre-ft"};
  static const char* const LengthUnits[] = {"m", "cm", "mm", "ft", "", "parsec"};
  std::uniform_int_distribution<int> rateUnit(0, std::size(RateUnits) - 1),
      lengthUnit(0, std::size(LengthUnits) - 1);
  if (coin(random)) line("# Pumping test, piezometer P2");
  if (percent(random) < 40)
    line("# Q = " + (coin(random) ? std::string("788") : RandomValue(random)) + " " +
         RateUnits[rateUnit(random)]);
  if (percent(random) < 40)
    line("# r = " + (coin(random) ? std::string("30") : RandomValue(random)) + " " +
         LengthUnits[lengthUnit(random)]);
  if (percent(random) < 15) line("# well = P" + std::to_string(few(random)));

  const int shape = form(random);
  std::string separator = ",";
  bool decimalComma = false, dates = false, iso = false, head = false, level = false;
  int wells = 1, valueColumns = 1;
  std::vector<double> distances;
  switch (shape) {
    case 0: line("time,drawdown"); break;
    case 1:
      line("# time (min), head (m)");
      separator = " ";
      head = true;
      break;
    case 2: separator = coin(random) ? " " : "\t"; break;
    case 3:
      line("time (h);drawdown (cm)");
      separator = ";";
      decimalComma = true;
      break;
    case 4: {
      if (percent(random) < 70)
        line(coin(random) ? "# start = 2024-03-05 08:00:00" : "# start = 2024-02-31 25:61:00");
      if (percent(random) < 70) line("# static level = 12.40 m");
      dates = true;
      iso = coin(random);
      level = true;
      line(iso ? "timestamp;level [m]" : "Date/Time,Water Level (m)");
      if (iso) separator = ";";
      break;
    }
    case 5: {
      std::uniform_int_distribution<int> wellCount(1, 10);
      wells = wellCount(random);
      std::uniform_real_distribution<double> exponent(-1, 3);
      for (int w = 0; w < wells; ++w)
        distances.push_back(percent(random) < 10 ? (coin(random) ? 0.0 : -5.0)
                                                 : std::pow(10.0, exponent(random)));
      if (coin(random)) {
        line("well,r,time,drawdown");
      } else {
        for (int w = 0; w < wells; ++w)
          if (percent(random) < 80)
            line("# r_P" + std::to_string(w + 1) + " = " + Decimal(distances[w], false) + " m");
        line("piezometer;time;s");
        separator = ";";
        distances.clear();
      }
      rows = std::min(rows, 400 / wells + 1);
      break;
    }
    case 6: {
      static const char* const Times[] = {"time",
                                          "t",
                                          "elapsed",
                                          "elapsed time",
                                          "t_h",
                                          "time [s]",
                                          "Time Since Start (min)",
                                          "date",
                                          "time (fortnights)",
                                          "T"};
      static const char* const Values[] = {"drawdown",
                                           "dd",
                                           "s [cm]",
                                           "head change (ft)",
                                           "head",
                                           "level",
                                           "depth to water (mm)",
                                           "dtw",
                                           "water table",
                                           "distance",
                                           "temperature",
                                           "well",
                                           "Draw-Down_mm",
                                           "delta h"};
      static const char* const Separators[] = {",", ";", "\t", " "};
      std::uniform_int_distribution<int> time(0, std::size(Times) - 1),
          value(0, std::size(Values) - 1), sep(0, 3), columns(1, 3);
      separator = Separators[sep(random)];
      valueColumns = columns(random);
      std::string heading = Times[time(random)];
      for (int c = 0; c < valueColumns; ++c) heading += separator + Values[value(random)];
      line(heading);
      break;
    }
    default:
      line(coin(random) ? "distance,drawdown" : "r;s");
      separator = shape == 7 && coin(random) ? ";" : ",";
      break;
  }

  std::uniform_real_distribution<double> exponent(-4, 0), growth(0.005, 0.4);
  const double firstTime = std::pow(10.0, exponent(random)), step = 1.0 + growth(random);
  const double slope = 0.05 + unit(random), lag = firstTime * (1 + 10 * unit(random));
  std::uniform_int_distribution<int> damageKind(0, 7);
  for (int w = 0; w < wells; ++w) {
    double time = firstTime;
    for (int i = 0; i < rows; ++i, time *= step) {
      const double drawdown = slope * std::log1p(time / lag) + 0.01 * (unit(random) - 0.5);
      std::vector<std::string> fields;
      if (shape == 5) fields.push_back("P" + std::to_string(w + 1));
      if (!distances.empty()) fields.push_back(Decimal(distances[w], false));
      const std::size_t timeField = fields.size();
      // Readings a minute apart at first, further apart later, one before the start.
      const double seconds = i == 0 ? -60 : 60 * std::pow(step, i);
      if (dates) {
        if (seconds > 20 * 86400) break;
        fields.push_back(DateTime(static_cast<long>(seconds), iso));
      } else {
        fields.push_back(Decimal(time, decimalComma));
      }
      const double value = head ? -drawdown : level ? 12.40 - drawdown : drawdown;
      for (int c = 0; c < valueColumns; ++c) fields.push_back(Decimal(value, decimalComma));
      std::string row;
      if (percent(random) < damage) {
        std::uniform_int_distribution<std::size_t> field(0, fields.size() - 1);
        switch (damageKind(random)) {
          case 0: fields.pop_back(); break;
          case 1: fields[field(random)] = ""; break;
          case 2: fields[field(random)] = BadField(random); break;
          case 3:  // a time that goes backwards
            fields[timeField] =
                dates ? DateTime(static_cast<long>(seconds / (1 + 10 * unit(random))) - 3600, iso)
                      : Decimal(time / (1 + 10 * unit(random)), decimalComma);
            break;
          case 4: {
            std::string& spoilt = fields[field(random)];
            std::uniform_int_distribution<std::size_t> at(0, spoilt.size());
            spoilt.insert(at(random), JunkBytes(random));
            break;
          }
          case 5: fields.push_back("extra"); break;
          case 6: {
            std::uniform_int_distribution<int> width(1000, 6000);
            fields.back() = std::string(width(random), '9');
            break;
          }
          default:
            for (auto& f : fields) f.clear();
            break;
        }
      }
      for (std::size_t f = 0; f < fields.size(); ++f) row += (f ? separator : "") + fields[f];
      line(row);
    }
  }
  if (percent(random) < 8) {
    std::uniform_int_distribution<std::size_t> cut(0, text.size());
    text.resize(cut(random));
  }
  if (percent(random) < 3 && !text.empty()) {
    std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
    text[at(random)] = '\0';
  }
  return text;
}

// The observations of one run: line 16 of the parameter file and the files it names.
struct Observations {
  std::string Line;
  std::vector<std::pair<std::string, std::string>> Files;  // name, bytes
};

Observations RandomObservations(std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 7), percent(0, 99), entries(2, 10), spaces(0, 2);
  Observations observations;
  switch (kind(random)) {
    case 0:
    case 1:
      observations.Line = "observed.ctd";
      observations.Files.emplace_back("observed.ctd", DisplayFile(random));
      break;
    case 2:
    case 3:
      observations.Line = "observed.csv";
      observations.Files.emplace_back("observed.csv", TextObservationFile(random));
      break;
    case 4: {
      // Several wells: text tables mostly, a display file now and then, a name with no
      // file and an empty entry; now and then names so long that the line is cut.
      const bool longNames = percent(random) < 10;
      const int count = entries(random);
      for (int n = 1; n <= count; ++n) {
        const int entry = percent(random);
        std::string name;
        if (entry < 60) {
          name = (longNames ? "observation well " + std::to_string(n) + " of the long test"
                            : "P" + std::to_string(n)) +
                 ".csv";
          observations.Files.emplace_back(name, TextObservationFile(random));
        } else if (entry < 80) {
          name = "P" + std::to_string(n) + ".CTD";
          observations.Files.emplace_back(name, DisplayFile(random));
        } else if (entry < 90) {
          name = "absent" + std::to_string(n) + ".csv";
        }
        if (n > 1) observations.Line += std::string(spaces(random), ' ') + ";";
        observations.Line += std::string(spaces(random), ' ') + name;
      }
      if (percent(random) < 10) observations.Line += ";";
      break;
    }
    default: break;
  }
  return observations;
}

std::string KeyScript(std::mt19937& random) {
  static const char* const Keys[] = {
      "Up", "Down",  "Left", "Right", "Up",   "Down", "1",        "2", "3", "4", "5",     "6",
      "7",  "Enter", "Esc",  "F1",    "Home", "PgDn", "CtrlPgUp", "a", "y", "n", "Space", "Del"};
  // The keys of the fit, the figures, the derivative and the wells, in either case.
  static const char* const LaterKeys[] = {"8", "9", "9", "U", "u", "0", "D",
                                          "d", "L", "l", "W", "w", "W", "7"};
  std::uniform_int_distribution<int> length(20, 300), key(0, std::size(Keys) - 1),
      laterKey(0, std::size(LaterKeys) - 1), later(0, 5), digit(1, 7), end(0, 9);
  // A fit of a strip solution can take seconds, and so can a vector figure of some
  // models: at most two fits and two figure writes in a script.
  static const int Counts[] = {0, 0, 1, 1, 2};
  std::uniform_int_distribution<int> countPick(0, std::size(Counts) - 1);
  int fitsLeft = Counts[countPick(random)], figuresLeft = Counts[countPick(random)];
  std::ostringstream script;
  // A quarter of the runs first drive the factor and one parameter to extremes: the
  // factor squared over and over, then a long run of one arrow on a chosen slot.
  std::uniform_int_distribution<int> quarter(0, 3), slot(0, 8), presses(50, 400);
  if (quarter(random) == 0) {
    script << "6 ";
    for (int i = slot(random); i > 0; --i) script << "Up ";
    script << "Enter ";
    for (int i = slot(random); i > 0; --i) script << "Right ";
    const char* arrow = quarter(random) < 2 ? "Up " : "Down ";
    for (int i = presses(random); i > 0; --i) script << arrow;
    script << "1 ";
  }
  std::uniform_int_distribution<int> spacingSteps(0, 25);
  const int count = length(random);
  for (int i = 0; i < count; ++i) {
    std::string token = later(random) == 0 ? LaterKeys[laterKey(random)] : Keys[key(random)];
    // Esc in the graph ends the run, so let most runs go on past it.
    if (token == "Esc" && end(random) != 0) token = std::to_string(digit(random));
    if (token == "8") {
      if (fitsLeft == 0) token = "9";
      else --fitsLeft;
    }
    if (token == "0") {
      if (figuresLeft == 0) token = "D";
      else --figuresLeft;
    }
    script << token << ' ';
    // The spacing prompt mostly gets its arrows and Enter, at times more steps than its
    // range holds; otherwise the random keys that follow go to it.
    if ((token == "L" || token == "l") && end(random) < 7) {
      const char* arrow = end(random) < 5 ? "Up " : "Down ";
      for (int k = spacingSteps(random); k > 0; --k) script << arrow;
      script << "Enter ";
    }
  }
  if (end(random) != 0) script << "Esc";
  return script.str();
}

// A curve table of key 7 (KelmoOut.csv, .txt, KelmoOut_<n>.csv): a heading, then
// "time or distance, drawdown" rows, each line ending CR LF; a well's table starts with a
// comment line naming its well.
void CheckCurveTable(const std::string& table, const std::string& name, std::ostream& faults,
                     bool wellTable = false) {
  static const std::regex Line(R"( *(-?[0-9]+\.[0-9]{6}|NaN|-?Inf),)"
                               R"( *(-?[0-9]+\.[0-9]{6}|NaN|-?Inf))");
  std::istringstream lines(table);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line.back() != '\r') {
      faults << name << " line " << number << " without CR LF; ";
      break;
    }
    line.pop_back();
    if (wellTable && number == 1) {
      if (line.rfind("# ", 0) != 0 || line.find(", r = ") == std::string::npos)
        faults << name << " comment '" << line << "'; ";
      --number;
      wellTable = false;
    } else if (number == 1) {
      if (line != "Time (days), Drawdown (m)" && line != "Distance (m), Drawdown (m)")
        faults << name << " heading '" << line << "'; ";
    } else if (!std::regex_match(line, Line)) {
      faults << name << " line " << number << " '" << line << "'; ";
      break;
    }
  }
  if (table.empty() || table.back() != '\n') faults << name << " does not end with a line; ";
}

// KelmoDerivative.csv: its heading, then "time,observed,model" rows, a derivative empty
// where there is none, each line ending CR LF.
void CheckDerivativeTable(const std::string& table, std::ostream& faults) {
  static const std::regex Row(R"((-?[0-9.]+(e[-+][0-9]+)?),(-?[0-9.]+(e[-+][0-9]+)?)?,)"
                              R"((-?[0-9.]+(e[-+][0-9]+)?)?\r)");
  std::istringstream lines(table);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (number == 1 ? line != "time,observed_derivative,model_derivative\r"
                    : !std::regex_match(line, Row)) {
      faults << "derivative table line " << number << " '" << line.substr(0, 80) << "'; ";
      break;
    }
  }
  if (number == 0 || table.back() != '\n') faults << "derivative table does not end with a line; ";
}

// A figure of key 0 must be whole: its format's signature at the start and its closing
// mark at the end.
void CheckFigure(const std::string& bytes, const std::string& name, std::ostream& faults) {
  const auto starts = [&](std::string_view head) { return bytes.rfind(head, 0) == 0; };
  std::string_view rest(bytes);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
    rest.remove_suffix(1);
  const auto ends = [&](std::string_view tail) {
    return rest.size() >= tail.size() && rest.substr(rest.size() - tail.size()) == tail;
  };
  bool whole = false;
  if (name == "KelmoOut.png")
    whole = starts("\x89PNG\r\n\x1a\n") && bytes.size() >= 20 &&
            bytes.substr(bytes.size() - 8) == "IEND\xae\x42\x60\x82";
  else if (name == "KelmoOut.pdf") whole = starts("%PDF-") && ends("%%EOF");
  else whole = (starts("<?xml") || starts("<svg")) && ends("</svg>");
  if (!whole) faults << name << " incomplete (" << bytes.size() << " bytes); ";
}

// The checks on what a run left behind; an empty result means the folder is sound.
std::string CheckOutputs(const fs::path& folder, const Observations& observations) {
  std::ostringstream faults;
  static const std::regex WellTable("KelmoOut_[1-8]\\.csv");
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    bool input = false;
    for (const auto& file : observations.Files) input = input || file.first == name;
    if (input || name == "KelmoIn.txt" || name == "keys.txt" || name == "stdout.txt" ||
        name == "stderr.txt" || name == "KelmoOut.CTN" || name == "KelmoOut.CTD" ||
        name == "KelmoOut.txt")
      continue;
    if (name == "KelmoOut.csv" || std::regex_match(name, WellTable))
      CheckCurveTable(ReadAll(entry.path()), name, faults, name != "KelmoOut.csv");
    else if (name == "KelmoDerivative.csv") CheckDerivativeTable(ReadAll(entry.path()), faults);
    else if (name == "KelmoOut.png" || name == "KelmoOut.svg" || name == "KelmoOut.pdf")
      CheckFigure(ReadAll(entry.path()), name, faults);
    else if (name != "KelmoFit.csv") faults << "unexpected file " << name << "; ";
  }
  const fs::path csv = folder / "KelmoOut.csv", txt = folder / "KelmoOut.txt";
  if (fs::exists(csv) != fs::exists(txt)) faults << "only one of the two tables; ";
  if (fs::exists(csv) && ReadAll(csv) != ReadAll(txt)) faults << "the two tables differ; ";
  const fs::path ctd = folder / "KelmoOut.CTD";
  if (fs::exists(ctd)) {
    const auto size = fs::file_size(ctd);
    if (size < 26 || size % 26 != 0 || size > 26 * 101)
      faults << "curve file of " << size << " bytes; ";
  }
  const fs::path fitTable = folder / "KelmoFit.csv";
  if (fs::exists(fitTable)) {
    const std::string table = ReadAll(fitTable);
    if (table.rfind("quantity,value,standard_error,unit\r\n", 0) != 0 ||
        table.find("\r\nsolution,") == std::string::npos || table.size() < 2 ||
        table.substr(table.size() - 2) != "\r\n")
      faults << "fit table incomplete; ";
  }
  const fs::path ctn = folder / "KelmoOut.CTN";
  if (fs::exists(ctn)) {
    const std::string report = ReadAll(ctn);
    if (report.rfind("   Aquifer drawdown simulation produced by Kelmo\r\n", 0) != 0 ||
        report.find("\r\nQ=") == std::string::npos ||
        report.find(", duration of discharge=") == std::string::npos)
      faults << "report incomplete; ";
  }
  return faults.str();
}

// Runs one seeded case; returns a description of what went wrong, or "".
std::string RunOne(unsigned seed, const fs::path& root) {
  std::mt19937 random(seed);
  const fs::path folder = root / ("run" + std::to_string(seed));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const Observations observations = RandomObservations(random);
  std::ofstream(folder / "KelmoIn.txt", std::ios::binary)
      << ParameterFile(random, observations.Line);
  for (const auto& [name, bytes] : observations.Files)
    std::ofstream(folder / name, std::ios::binary) << bytes;
  std::ofstream(folder / "keys.txt") << KeyScript(random);

  const std::string command = "cd '" + folder.string() + "' && timeout -s KILL 120 '" +
                              KELMO_HEADLESS_PATH +
                              "' --keys-file keys.txt >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  std::ostringstream fault;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0 && code != 2) fault << "exit status " << code << " (137 is a hang killed); ";
  const std::string errors = ReadAll(folder / "stderr.txt");
  if (errors.find("runtime error") != std::string::npos ||
      errors.find("Sanitizer") != std::string::npos)
    fault << "sanitizer report: " << errors.substr(0, 400) << "; ";
  fault << CheckOutputs(folder, observations);
  if (fault.str().empty()) fs::remove_all(folder);
  return fault.str();
}

TEST(KeySoak, RandomFilesAndKeysNeverCrashHangOrLeaveBrokenFiles) {
  const fs::path root = fs::temp_directory_path() / ("kelmo-soak-" + std::to_string(getpid()));
  std::vector<unsigned> seeds;
  if (const char* one = std::getenv("KELMO_SOAK_SEED")) {
    seeds.push_back(static_cast<unsigned>(std::strtoul(one, nullptr, 10)));
  } else {
    const char* runs = std::getenv("KELMO_SOAK_RUNS");
    const int count = runs ? std::atoi(runs) : 150;
    for (int i = 0; i < count; ++i) seeds.push_back(1000 + i);
  }
  for (const unsigned seed : seeds) {
    const std::string fault = RunOne(seed, root);
    EXPECT_EQ(fault, "") << "seed " << seed << " (repeat with KELMO_SOAK_SEED=" << seed
                         << "; its folder is kept under " << root << ")";
  }
  std::error_code ignored;
  if (!HasFailure()) fs::remove_all(root, ignored);
}

// The extreme semibounded strip a tester found (T = 1, S = 1e-9, Width = 1 mm, T2 = 1e7:
// image rows that would need tens of millions of images) with eight wells of 200 points,
// and a script of every kind of key, the fit included: the run ends by itself, its files
// are whole, and the strip series say their count on the console at most once a key.
TEST(KeySoak, TheExtremeStripAnswersEveryKey) {
  const fs::path folder =
      fs::temp_directory_path() / ("kelmo-soak-strip-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Observations observations;
  for (int k = 1; k <= 8; ++k) {
    std::ostringstream file;
    file << "# r = " << 10 * k << " m\n";
    for (int i = 0; i < 200; ++i) {
      const double t = 1e-4 * std::pow(1e8, i / 199.0);
      file << Decimal(t, false) << ','
           << Decimal(0.1 * std::log10(t / 1e-4 + 1) * (1 + 0.1 * (k - 1)), false) << '\n';
    }
    const std::string name = "P" + std::to_string(k) + ".csv";
    observations.Line += (k > 1 ? ";" : "") + name;
    observations.Files.emplace_back(name, file.str());
  }
  std::ofstream(folder / "KelmoIn.txt", std::ios::binary)
      << "SemiStrip\r\nSemilog\r\nTime\r\n1\r\n1e-9\r\n1e6\r\n20\r\n50\r\n10\r\n100\r\n0.001\r\n"
         "1e7\r\n1e-4\r\n1\r\n100\r\n"
      << observations.Line << "\r\n";
  for (const auto& [name, bytes] : observations.Files)
    std::ofstream(folder / name, std::ios::binary) << bytes;
  const std::string keys =
      "y Up Down Left Right Right Up D L Up Enter W W 9 Down 8 U u 1 2 2 4 3 5 Enter 6 Up Enter "
      "Up 3 7 Up 7 0 d Esc";
  std::ofstream(folder / "keys.txt") << keys;
  const std::string command = "cd '" + folder.string() + "' && timeout -s KILL 120 '" +
                              KELMO_HEADLESS_PATH +
                              "' --keys-file keys.txt >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_TRUE(code == 0 || code == 2) << "exit status " << code << " (137 is a hang killed)";
  const std::string errors = ReadAll(folder / "stderr.txt");
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors.substr(0, 400);
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors.substr(0, 400);
  EXPECT_EQ(CheckOutputs(folder, observations), "");
  std::istringstream out(ReadAll(folder / "stdout.txt"));
  int progressLines = 0;
  for (std::string line; std::getline(out, line);)
    progressLines += line.find("image wells") != std::string::npos;
  const auto tokens = std::count(keys.begin(), keys.end(), ' ') + 1;
  EXPECT_LE(progressLines, tokens + 1);  // the first pass, then at most one a key
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
