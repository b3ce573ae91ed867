// A key soak of the whole program: seeded random parameter files (every solution, scale
// and abscissa, extreme values included), now and then a random display file, and long
// random key sequences, each run through kelmo-headless in a folder of its own. A run
// must end by itself with exit code 0 (Esc) or 2 (the key script ran out), write no
// sanitizer report, and leave each output file either absent or complete.
//
// KELMO_SOAK_RUNS sets the number of runs (default 150); a failure names its seed, and
// KELMO_SOAK_SEED=N repeats that one run alone.

#include <gtest/gtest.h>
#include <sys/wait.h>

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
  static const char* const Extremes[] = {"0", "-1", "1e-300", "1e300", "-1e300", "1e-30",
                                         "1e30", "1e999", "word", "", "0.0000001"};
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

std::string ParameterFile(std::mt19937& random, bool withDisplayFile) {
  static const char* const Solutions[] = {"Theis", "DisBound", "RechBound", "SemiBound",
                                          "Leaky", "Strip", "SemiStrip"};
  static const char* const Scales[] = {"LinGrap", "Semilog", "LogGrap", "RootGrap"};
  std::uniform_int_distribution<int> solution(0, 6), scale(0, 3), coin(0, 1);
  std::ostringstream file;
  file << Solutions[solution(random)] << "\r\n" << Scales[scale(random)] << "\r\n"
       << (coin(random) ? "DistDd" : "Time") << "\r\n";
  for (int line = 4; line <= 12; ++line) file << RandomValue(random) << "\r\n";
  file << (coin(random) ? "0.000694444" : RandomValue(random)) << "\r\n";
  file << (coin(random) ? "1" : RandomValue(random)) << "\r\n";
  std::uniform_int_distribution<int> count(-5, 120);
  file << count(random) << "\r\n";
  file << (withDisplayFile ? "observed.ctd" : "") << "\r\n";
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

std::string KeyScript(std::mt19937& random) {
  static const char* const Keys[] = {"Up", "Down", "Left", "Right", "Up", "Down", "1", "2",
                                     "3", "4", "5", "6", "7", "Enter", "Esc", "F1", "Home",
                                     "PgDn", "CtrlPgUp", "a", "y", "n", "Space", "Del"};
  std::uniform_int_distribution<int> length(20, 300), key(0, std::size(Keys) - 1),
      digit(1, 7), end(0, 9);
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
  const int count = length(random);
  for (int i = 0; i < count; ++i) {
    std::string token = Keys[key(random)];
    // Esc in the graph ends the run, so let most runs go on past it.
    if (token == "Esc" && end(random) != 0) token = std::to_string(digit(random));
    script << token << ' ';
  }
  if (end(random) != 0) script << "Esc";
  return script.str();
}

// The checks on what a run left behind; an empty result means the folder is sound.
std::string CheckOutputs(const fs::path& folder) {
  std::ostringstream faults;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "KelmoIn.txt" && name != "observed.ctd" && name != "keys.txt" &&
        name != "stdout.txt" && name != "stderr.txt" && name != "KelmoOut.csv" &&
        name != "KelmoOut.txt" && name != "KelmoOut.CTN" && name != "KelmoOut.CTD" &&
        name != "KelmoFit.csv")
      faults << "unexpected file " << name << "; ";
  }
  const fs::path csv = folder / "KelmoOut.csv", txt = folder / "KelmoOut.txt";
  if (fs::exists(csv) != fs::exists(txt)) faults << "only one of the two tables; ";
  if (fs::exists(csv)) {
    const std::string table = ReadAll(csv);
    if (table != ReadAll(txt)) faults << "the two tables differ; ";
    static const std::regex Line(R"( *(-?[0-9]+\.[0-9]{6}|NaN|-?Inf),)"
                                 R"( *(-?[0-9]+\.[0-9]{6}|NaN|-?Inf))");
    std::istringstream lines(table);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (line.empty() || line.back() != '\r') {
        faults << "table line " << number << " without CR LF; ";
        break;
      }
      line.pop_back();
      if (number == 1) {
        if (line != "Time (days), Drawdown (m)" && line != "Distance (m), Drawdown (m)")
          faults << "table heading '" << line << "'; ";
      } else if (!std::regex_match(line, Line)) {
        faults << "table line " << number << " '" << line << "'; ";
        break;
      }
    }
    if (table.empty() || table.back() != '\n') faults << "table does not end with a line; ";
  }
  const fs::path ctd = folder / "KelmoOut.CTD";
  if (fs::exists(ctd)) {
    const auto size = fs::file_size(ctd);
    if (size < 26 || size % 26 != 0 || size > 26 * 101) faults << "curve file of " << size << " bytes; ";
  }
  const fs::path fitTable = folder / "KelmoFit.csv";
  if (fs::exists(fitTable)) {
    const std::string table = ReadAll(fitTable);
    if (table.rfind("quantity,value,standard_error,unit\r\n", 0) != 0 ||
        table.find("\r\nsolution,") == std::string::npos ||
        table.size() < 2 || table.substr(table.size() - 2) != "\r\n")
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
  std::uniform_int_distribution<int> chance(0, 3);
  const bool withDisplayFile = chance(random) == 0;
  std::ofstream(folder / "KelmoIn.txt", std::ios::binary) << ParameterFile(random, withDisplayFile);
  if (withDisplayFile) std::ofstream(folder / "observed.ctd", std::ios::binary) << DisplayFile(random);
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
  fault << CheckOutputs(folder);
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

}  // namespace
