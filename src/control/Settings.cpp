#include "control/Settings.h"

#include <cstddef>

#include <cctype>
#include <cmath>
#include <variant>

#include "observations/ScheduleText.h"
#include "observations/TextFields.h"
#include "observations/TextNumbers.h"
#include "observations/Units.h"

namespace kelmo::control {

namespace {

using observations::Trim;

constexpr std::size_t WidestMessage = 77;

std::string Message(int line, const std::string& text) {
  std::string message = "KelmoIn.txt line " + std::to_string(line) + ": " + text;
  if (message.size() > WidestMessage) message.resize(WidestMessage);
  return message;
}

bool IsFileSection(std::string_view inside, std::string_view& name) {
  inside = Trim(inside);
  constexpr std::string_view Word = "file";
  if (inside.size() < Word.size()) return false;
  for (std::size_t i = 0; i < Word.size(); ++i)
    if ((inside[i] | 0x20) != Word[i]) return false;
  if (inside.size() > Word.size() && inside[Word.size()] != ' ' && inside[Word.size()] != '\t')
    return false;
  name = Trim(inside.substr(Word.size()));
  return true;
}

// The settings of the whole run, which a file section cannot hold. Unknown for a name that
// is none of them.
observations::SettingResult SetRunSetting(Settings& settings, bool inFileSection,
                                          std::string_view name, std::string_view value,
                                          std::string& why) {
  if (observations::NormalName(name) != "functions") return observations::SettingResult::Unknown;
  if (inFileSection) {
    why = "functions goes before any [file]";
    return observations::SettingResult::Bad;
  }
  const std::string choice = observations::NormalName(value);
  if (choice == "specified") settings.Functions = model::WellFunctions::Specified;
  else if (choice == "exact") settings.Functions = model::WellFunctions::Exact;
  else {
    why = "functions " + observations::Quote(value) + " is not specified or exact";
    return observations::SettingResult::Bad;
  }
  return observations::SettingResult::Set;
}

}  // namespace

observations::FileSettings Settings::For(std::string_view fileName) const {
  observations::FileSettings settings = EveryFile;
  for (const FileSection& section : Files)
    if (section.Name == fileName) settings = observations::Overlay(section.Settings, settings);
  return settings;
}

bool IsInlineSchedule(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return false;
  const char first = value.front();
  const bool number = std::isdigit(static_cast<unsigned char>(first)) || first == '.' ||
                      first == '+' || first == '-';
  return number && value.find_first_of(" \t;") != std::string_view::npos;
}

void UseScheduleFile(Settings& settings, const std::optional<std::string>& bytes) {
  if (settings.ScheduleFile.empty()) return;
  const std::string name = "schedule " + observations::Quote(settings.ScheduleFile);
  if (!bytes) {
    settings.Messages.push_back(Message(settings.ScheduleLine, name + " can't be read, not used"));
    return;
  }
  auto read = observations::ParseScheduleFile(*bytes);
  if (const auto* error = std::get_if<std::string>(&read)) {
    // The file's own line first, whole, then the line of KelmoIn.txt that named it.
    std::string why = observations::Quote(settings.ScheduleFile) + " " + *error;
    if (why.size() > WidestMessage) why.resize(WidestMessage);
    settings.Messages.push_back(why);
    settings.Messages.push_back(Message(settings.ScheduleLine, name + " not used"));
    return;
  }
  settings.Schedule = std::move(std::get<model::Schedule>(read));
}

Settings ParseSettings(std::string_view text, int firstLine) {
  Settings result;
  observations::FileSettings* scope = &result.EveryFile;
  observations::FileSettings discarded;  // the lines of a section that is not understood
  int line = firstLine;
  for (std::size_t at = 0; at < text.size(); ++line) {
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(at, end - at);
    at = end + 1;
    if (const auto hash = content.find('#'); hash != std::string_view::npos)
      content = content.substr(0, hash);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    content = Trim(content);
    if (content.empty()) continue;

    if (content.front() == '[') {
      std::string_view name;
      if (content.back() != ']' || !IsFileSection(content.substr(1, content.size() - 2), name)) {
        result.Messages.push_back(
            Message(line, "unknown section " + observations::Quote(content) + ", not used"));
        scope = &discarded;
      } else if (name.empty()) {
        result.Messages.push_back(Message(line, "[file] names no file, not used"));
        scope = &discarded;
      } else {
        result.Files.push_back({std::string(name), line, {}});
        scope = &result.Files.back().Settings;
      }
      continue;
    }

    const auto equals = content.find('=');
    if (equals == std::string_view::npos) {
      result.Messages.push_back(
          Message(line, observations::Quote(content) + " is not 'name = value' or '[file NAME]'"));
      continue;
    }
    const std::string_view name = Trim(content.substr(0, equals));
    const std::string_view value = Trim(content.substr(equals + 1));
    if (observations::NormalName(name) == "weighting") {
      const std::string how = observations::NormalName(value);
      if (scope != &result.EveryFile)
        result.Messages.push_back(Message(line, "weighting is for the whole run, not a file"));
      else if (how == "given") result.Weighting = fit::Weighting::Given;
      else if (how == "variance") result.Weighting = fit::Weighting::Variance;
      else
        result.Messages.push_back(Message(line, "weighting " + observations::Quote(value) +
                                                    " is not given or variance, not used"));
      continue;
    }
    if (observations::NormalName(name) == "aquifer thickness") {
      const auto metres = observations::ReadInUnits(value, observations::LengthUnitMetres);
      if (scope != &result.EveryFile)
        result.Messages.push_back(
            Message(line, "aquifer thickness is for the whole run, not a file"));
      else if (!metres || !std::isfinite(*metres) || !(*metres > 0))
        result.Messages.push_back(Message(line, "aquifer thickness " + observations::Quote(value) +
                                                    " is not a length > 0, not used"));
      else result.AquiferThickness = *metres;
      continue;
    }
    if (observations::NormalName(name) == "screen length") {
      const auto metres = observations::ReadInUnits(value, observations::LengthUnitMetres);
      if (scope != &result.EveryFile)
        result.Messages.push_back(Message(line, "screen length is for the whole run, not a file"));
      else if (!metres || !std::isfinite(*metres) || !(*metres > 0))
        result.Messages.push_back(Message(line, "screen length " + observations::Quote(value) +
                                                    " is not a length > 0, not used"));
      else result.ScreenLength = *metres;
      continue;
    }
    if (observations::NormalName(name) == "screen bottom depth") {
      const auto metres = observations::ReadInUnits(value, observations::LengthUnitMetres);
      if (scope != &result.EveryFile)
        result.Messages.push_back(
            Message(line, "screen bottom depth is for the whole run, not a file"));
      else if (!metres || !std::isfinite(*metres) || !(*metres > 0))
        result.Messages.push_back(Message(line, "screen bottom depth " +
                                                    observations::Quote(value) +
                                                    " is not a length > 0, not used"));
      else result.ScreenBottomDepth = *metres;
      continue;
    }
    if (observations::NormalName(name) == "well screen") {
      std::string why;
      const auto screen =
          observations::ReadScreen(value, observations::ScreenKind::Well, "well screen", why);
      if (scope != &result.EveryFile)
        result.Messages.push_back(Message(line, "well screen is for the whole run, not a file"));
      else if (!screen) result.Messages.push_back(Message(line, why + ", not used"));
      else result.WellScreen = *screen;
      continue;
    }
    if (observations::NormalName(name) == "anisotropy") {
      const auto ratio = observations::ParseNumber(value);
      if (scope != &result.EveryFile)
        result.Messages.push_back(Message(line, "anisotropy is for the whole run, not a file"));
      else if (!ratio || !std::isfinite(*ratio) || !(*ratio > 0))
        result.Messages.push_back(Message(
            line, "anisotropy " + observations::Quote(value) + " is not a Kz/Kr > 0, not used"));
      else result.Anisotropy = *ratio;
      continue;
    }
    if (observations::NormalName(name) == "time lag window") {
      const auto blank = value.find_first_of(" \t;");
      const auto upper = observations::ParseNumber(Trim(value.substr(0, blank)));
      const auto lower = blank == std::string_view::npos
                             ? std::nullopt
                             : observations::ParseNumber(Trim(value.substr(blank + 1)));
      if (scope != &result.EveryFile)
        result.Messages.push_back(
            Message(line, "time lag window is for the whole run, not a file"));
      else if (!upper || !lower || !(*upper <= 1) || !(*lower > 0) || !(*upper > *lower))
        result.Messages.push_back(Message(line, "time lag window " + observations::Quote(value) +
                                                    " is not H/H0 1 >= a > b > 0, not used"));
      else result.TimeLagWindow = std::pair{*upper, *lower};
      continue;
    }
    if (observations::NormalName(name) == "schedule") {
      if (scope != &result.EveryFile) {
        result.Messages.push_back(Message(line, "schedule is for the whole run, not a file"));
      } else if (value.empty()) {
        result.Messages.push_back(Message(line, "schedule gives no steps and no file, not used"));
      } else if (IsInlineSchedule(value)) {
        auto read = observations::ParseSchedule(value);
        result.ScheduleFile.clear();
        if (const auto* error = std::get_if<std::string>(&read)) {
          // The step's words whole on one line, the refusal on the next.
          result.Schedule.reset();
          result.Messages.push_back(Message(line, *error));
          result.Messages.push_back(Message(line, "schedule not used"));
        } else {
          result.Schedule = std::move(std::get<model::Schedule>(read));
        }
        result.ScheduleLine = line;
      } else {
        result.Schedule.reset();
        result.ScheduleFile = std::string(value);
        result.ScheduleLine = line;
      }
      continue;
    }
    std::string why;
    observations::SettingResult set =
        SetRunSetting(result, scope != &result.EveryFile, name, value, why);
    if (set == observations::SettingResult::Unknown)
      set = SetSavedSetting(result.Saved, scope != &result.EveryFile, name, value, why);
    if (set == observations::SettingResult::Unknown)
      set = observations::SetFileSetting(*scope, name, value, why);
    if (set == observations::SettingResult::Unknown)
      set = SetFigureSetting(result.Figure, name, value, why);
    switch (set) {
      case observations::SettingResult::Set: break;
      case observations::SettingResult::Unknown:
        result.Messages.push_back(Message(line, "unknown setting " + observations::Quote(name)));
        break;
      case observations::SettingResult::Bad:
        result.Messages.push_back(Message(line, why + ", not used"));
        break;
    }
  }
  return result;
}

}  // namespace kelmo::control
