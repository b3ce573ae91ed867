#pragma once
// KelmoFit.csv read back by the tests: each row's quantity and its value.

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::control::test {

// The first two fields of each row (CR LF or LF line ends): quantity to value.
inline std::map<std::string, std::string> FitValues(const std::string& table) {
  std::map<std::string, std::string> values;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    if (first == std::string::npos) continue;
    values[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
  }
  return values;
}

// The first three fields of each row: quantity to {value, standard error} (the error empty
// where the row has none).
inline std::map<std::string, std::pair<std::string, std::string>> FitValuesAndErrors(
    const std::string& table) {
  std::map<std::string, std::pair<std::string, std::string>> values;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find(',');
    if (first == std::string::npos) continue;
    const auto second = line.find(',', first + 1);
    const auto third = second == std::string::npos ? second : line.find(',', second + 1);
    values[line.substr(0, first)] = {
        line.substr(first + 1, second - first - 1),
        second == std::string::npos ? "" : line.substr(second + 1, third - second - 1)};
  }
  return values;
}

// The standard error of each quantity row that has one (four fields, the third neither empty
// nor "held"), the header row left out.
inline std::map<std::string, std::string> StandardErrors(const std::string& table) {
  std::map<std::string, std::string> errors;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',') fields.emplace_back();
      else if (c != '\r') fields.back() += c;
    }
    if (fields.size() == 4 && !fields[2].empty() && fields[2] != "held" &&
        fields[2] != "standard_error")
      errors[fields[0]] = fields[2];
  }
  return errors;
}

}  // namespace kelmo::control::test
