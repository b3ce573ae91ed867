#include "observations/ScheduleText.h"

#include <cmath>
#include <optional>
#include <vector>

#include "observations/TextNumbers.h"
#include "observations/Units.h"
#include "text/NumberText.h"
#include "text/Utf8.h"

namespace kelmo::observations {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string Quoted(std::string_view text) { return "\"" + text::EscapeControls(text) + "\""; }

std::string Days(double t) { return text::ShortestText(t) + " d"; }

// One number and, when the next word is not a number, its unit: the value in days or
// m3/day, or the message.
struct Quantity {
  std::optional<double> Value;
  std::string Error;
};

Quantity ReadQuantity(const std::vector<std::string_view>& words, std::size_t& next,
                      std::string_view what, std::optional<double> (*unit)(std::string_view),
                      bool timeNext) {
  if (next >= words.size()) return {std::nullopt, "no " + std::string(what)};
  const std::string_view number = words[next++];
  const std::optional<double> value = ParseNumber(number);
  if (!value || !std::isfinite(*value))
    return {std::nullopt, "the " + std::string(what) + " " + Quoted(number) + " is not a number"};
  // A word after the time is its unit only when it is one: otherwise it is the rate (and
  // says so if it is no number either). A word after the rate is the rate's unit.
  double factor = 1.0;
  if (next < words.size() && !ParseNumber(words[next])) {
    const std::optional<double> f = unit(words[next]);
    if (f) {
      factor = *f;
      ++next;
    } else if (!timeNext) {
      return {std::nullopt, "the unit " + Quoted(words[next]) + " is not known"};
    }
  }
  const double scaled = *value * factor;
  if (!std::isfinite(scaled) || scaled < 0)
    return {std::nullopt,
            "the " + std::string(what) + " " + Quoted(number) + " is not a value of 0 or more"};
  return {scaled, {}};
}

}  // namespace

std::variant<model::Schedule, std::string> ParseSchedule(std::string_view text) {
  model::Schedule schedule;
  std::vector<std::string_view> steps;
  for (std::size_t from = 0;;) {
    const std::size_t semicolon = text.find(';', from);
    steps.push_back(Trim(text.substr(from, semicolon - from)));
    if (semicolon == std::string_view::npos) break;
    from = semicolon + 1;
  }
  // A ';' closing the last step leaves nothing after it.
  if (steps.size() > 1 && steps.back().empty()) steps.pop_back();
  if (steps.size() == 1 && steps[0].empty()) return std::string("the schedule has no step");
  if (steps.size() > model::MostPumpingSteps)
    return std::to_string(steps.size()) + " steps: a schedule holds at most " +
           std::to_string(model::MostPumpingSteps);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string step = "step " + std::to_string(i + 1) + ": ";
    const std::vector<std::string_view> words = Words(steps[i]);
    std::size_t next = 0;
    const Quantity start = ReadQuantity(words, next, "time", TimeUnitDays, true);
    if (!start.Value) return step + start.Error;
    const Quantity rate = ReadQuantity(words, next, "rate", DischargeUnitM3PerDay, false);
    if (!rate.Value) return step + rate.Error;
    if (next < words.size()) return step + Quoted(words[next]) + " after the rate";
    if (!schedule.empty() && !(*start.Value > schedule.back().Start))
      return step + "the time " + Days(*start.Value) + " is not after " +
             Days(schedule.back().Start) + " of step " + std::to_string(i);
    schedule.push_back({*start.Value, *rate.Value});
  }
  return schedule;
}

}  // namespace kelmo::observations
