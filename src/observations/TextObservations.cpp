#include "observations/TextObservations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "observations/DateTime.h"
#include "observations/TextFields.h"
#include "observations/TextNumbers.h"
#include "observations/TextSeries.h"
#include "observations/Units.h"
#include "text/Utf8.h"

namespace kelmo::observations {

namespace {

constexpr std::size_t RowMessagesShown = 5;
constexpr std::size_t WidestMessage = 77;
constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

enum class ColumnRole : std::uint8_t {
  None,
  Time,
  DateTime,
  Drawdown,
  HeadChange,
  Head,
  Level,
  Depth,
  Distance,
  Well
};

struct ColumnName {
  std::string_view Name;
  ColumnRole Role;
};
constexpr std::array<ColumnName, 44> ColumnNames = {{
    {"time", ColumnRole::Time},
    {"t", ColumnRole::Time},
    {"elapsed", ColumnRole::Time},
    {"elapsed time", ColumnRole::Time},
    {"time elapsed", ColumnRole::Time},
    {"time since start", ColumnRole::Time},
    {"date", ColumnRole::DateTime},
    {"datetime", ColumnRole::DateTime},
    {"date time", ColumnRole::DateTime},
    {"date and time", ColumnRole::DateTime},
    {"date/time", ColumnRole::DateTime},
    {"timestamp", ColumnRole::DateTime},
    {"drawdown", ColumnRole::Drawdown},
    {"draw down", ColumnRole::Drawdown},
    {"s", ColumnRole::Drawdown},
    {"dd", ColumnRole::Drawdown},
    {"head change", ColumnRole::HeadChange},
    {"change of head", ColumnRole::HeadChange},
    {"change in head", ColumnRole::HeadChange},
    {"dh", ColumnRole::HeadChange},
    {"delta h", ColumnRole::HeadChange},
    {"head", ColumnRole::Head},
    {"hydraulic head", ColumnRole::Head},
    {"piezometric head", ColumnRole::Head},
    {"level", ColumnRole::Level},
    {"water level", ColumnRole::Level},
    {"waterlevel", ColumnRole::Level},
    {"wl", ColumnRole::Level},
    {"water table", ColumnRole::Level},
    {"depth", ColumnRole::Depth},
    {"depth to water", ColumnRole::Depth},
    {"water depth", ColumnRole::Depth},
    {"dtw", ColumnRole::Depth},
    {"depth to water level", ColumnRole::Depth},
    {"distance", ColumnRole::Distance},
    {"r", ColumnRole::Distance},
    {"radius", ColumnRole::Distance},
    {"well", ColumnRole::Well},
    {"well name", ColumnRole::Well},
    {"well id", ColumnRole::Well},
    {"name", ColumnRole::Well},
    {"piezometer", ColumnRole::Well},
    {"observation well", ColumnRole::Well},
    {"wellname", ColumnRole::Well},
}};

bool IsValueRole(ColumnRole role) {
  return role == ColumnRole::Drawdown || role == ColumnRole::HeadChange ||
         role == ColumnRole::Head || role == ColumnRole::Level || role == ColumnRole::Depth;
}

std::string_view Unquote(std::string_view text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = Trim(text.substr(1, text.size() - 2));
  return text;
}

ColumnRole RoleOf(std::string_view normalName) {
  for (const auto& column : ColumnNames)
    if (column.Name == normalName) return column.Role;
  return ColumnRole::None;
}

std::string Cut(std::string text) {
  if (text.size() > WidestMessage) text.resize(WidestMessage);
  return text;
}

// ---- Fields ---------------------------------------------------------------------------

enum class Separator : char { Semicolon = ';', Tab = '\t', Comma = ',', Blank = ' ' };

void SplitBlank(std::string_view line, std::vector<std::string_view>& fields) {
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) break;
    const std::size_t begin = at;
    if (line[at] == '"') {
      const auto close = line.find('"', at + 1);
      at = close == std::string_view::npos ? line.size() : close + 1;
    }
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    fields.push_back(Unquote(line.substr(begin, at - begin)));
  }
}

// A date in one field and a clock time in the next are one reading time.
void JoinDateAndTime(std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    if (fields[i].empty() || fields[i].front() < '0' || fields[i].front() > '9') continue;
    if (!ParseDate(fields[i]) || !ParseTimeOfDay(fields[i + 1])) continue;
    const char* begin = fields[i].data();
    const char* end = fields[i + 1].data() + fields[i + 1].size();
    fields[i] = std::string_view(begin, static_cast<std::size_t>(end - begin));
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

void SplitFields(std::string_view line, Separator separator,
                 std::vector<std::string_view>& fields) {
  fields.clear();
  if (separator == Separator::Blank) {
    SplitBlank(line, fields);
    JoinDateAndTime(fields);
    return;
  }
  const char mark = static_cast<char>(separator);
  bool quoted = false;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || (line[i] == mark && !quoted)) {
      fields.push_back(Unquote(line.substr(begin, i - begin)));
      begin = i + 1;
    } else if (line[i] == '"') {
      quoted = !quoted;
    }
  }
}

bool IsReading(std::string_view field) {
  return ParseNumber(field) || ParseDate(field) || ParseTimeOfDay(field);
}

Separator DataSeparator(std::string_view line) {
  if (line.find(';') != std::string_view::npos) return Separator::Semicolon;
  if (line.find('\t') != std::string_view::npos) return Separator::Tab;
  if (line.find(',') == std::string_view::npos) return Separator::Blank;
  // "0,125 0,040": blanks between numbers with decimal commas.
  std::vector<std::string_view> fields;
  SplitBlank(line, fields);
  if (fields.size() < 2) return Separator::Comma;
  for (const auto field : fields)
    if (!IsReading(field)) return Separator::Comma;
  return Separator::Blank;
}

// Header fields. Blank-separated headers split at runs of two or more blanks when they
// have any, so that "water level (m)" stays one name; otherwise at each blank, with a
// bracketed unit kept with its name and "date time" kept together.
std::vector<std::string> HeaderFields(std::string_view line) {
  std::vector<std::string_view> views;
  std::vector<std::string> fields;
  if (line.find_first_of(";\t,") != std::string_view::npos) {
    const Separator separator = line.find(';') != std::string_view::npos    ? Separator::Semicolon
                                : line.find('\t') != std::string_view::npos ? Separator::Tab
                                                                            : Separator::Comma;
    SplitFields(line, separator, views);
    for (const auto view : views) fields.emplace_back(view);
    return fields;
  }
  if (line.find("  ") != std::string_view::npos) {
    std::size_t at = 0;
    while (at < line.size()) {
      const auto gap = line.find("  ", at);
      const auto field = Unquote(line.substr(at, gap == std::string_view::npos ? gap : gap - at));
      if (!field.empty()) fields.emplace_back(field);
      if (gap == std::string_view::npos) break;
      at = gap + 2;
    }
    return fields;
  }
  SplitBlank(line, views);
  for (const auto view : views) {
    const bool unit = !view.empty() && (view.front() == '(' || view.front() == '[');
    const bool clock =
        !fields.empty() && NormalName(view) == "time" && NormalName(fields.back()) == "date";
    if ((unit || clock) && !fields.empty()) {
      fields.back() += ' ';
      fields.back() += view;
    } else {
      fields.emplace_back(view);
    }
  }
  return fields;
}

struct HeaderField {
  ColumnRole Role = ColumnRole::None;
  std::string Name;  // as written, for messages
  std::string Unit;  // empty when none is given
};

HeaderField ReadHeaderField(std::string_view raw) {
  raw = Unquote(raw);
  std::string_view name = raw;
  std::string_view unit;
  if (const auto open = raw.find_first_of("(["); open != std::string_view::npos) {
    const char close = raw[open] == '(' ? ')' : ']';
    const auto end = raw.find(close, open + 1);
    unit = Trim(raw.substr(open + 1, end == std::string_view::npos ? end : end - open - 1));
    name = raw.substr(0, open);
  } else if (const auto underscore = raw.rfind('_'); underscore != std::string_view::npos) {
    const auto suffix = raw.substr(underscore + 1);
    if (TimeUnitDays(suffix) || LengthUnitMetres(suffix)) {
      name = raw.substr(0, underscore);
      unit = suffix;
    }
  }
  return {RoleOf(NormalName(name)), std::string(raw), std::string(unit)};
}

// ---- The reader -----------------------------------------------------------------------

ReadingKind KindOf(ColumnRole role) {
  switch (role) {
    case ColumnRole::HeadChange: return ReadingKind::HeadChange;
    case ColumnRole::Head: return ReadingKind::Head;
    case ColumnRole::Level: return ReadingKind::Level;
    case ColumnRole::Depth: return ReadingKind::Depth;
    default: return ReadingKind::Drawdown;
  }
}

class Reader {
 public:
  Reader(std::string_view bytes, const FileSettings& settings)
      : Bytes_(bytes), Settings_(settings) {}

  ObservationsRead Run() {
    if (Bytes_.substr(0, 3) == "\xEF\xBB\xBF") Bytes_.remove_prefix(3);
    std::size_t at = 0;
    std::size_t lineNumber = 0;
    while (at < Bytes_.size() && !Result_.Failure) {
      auto end = Bytes_.find('\n', at);
      if (end == std::string_view::npos) end = Bytes_.size();
      std::string_view line = Bytes_.substr(at, end - at);
      at = end + 1;
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      line = Trim(line);
      if (line.empty()) continue;
      if (line.front() == '#') {
        Comment(line.substr(1), lineNumber);
        continue;
      }
      if (!HeaderDone_) {
        HeaderDone_ = true;
        if (Header(line, lineNumber, true)) continue;
        if (Result_.Failure) break;
        if (!LastComment_.empty() && Header(LastComment_, LastCommentLine_, false)) {
        } else if (!Headerless(line, lineNumber)) {
          break;
        }
      }
      DataRow(line, lineNumber);
    }
    if (!Result_.Failure) Finish();
    for (auto& message : Result_.Messages) message = Cut(std::move(message));
    if (Result_.Failure) {
      *Result_.Failure = Cut(std::move(*Result_.Failure));
      Result_.Series.clear();
    }
    return std::move(Result_);
  }

 private:
  void Fail(std::string reason) {
    if (!Result_.Failure) Result_.Failure = std::move(reason);
  }

  void Comment(std::string_view text, std::size_t lineNumber) {
    text = Trim(text);
    if (const auto equals = text.find('='); equals != std::string_view::npos) {
      const std::string name = NormalName(text.substr(0, equals));
      const std::string_view value = Trim(text.substr(equals + 1));
      if (name == "q" || name == "discharge" || name == "discharge rate" ||
          name == "pumping rate") {
        if (const auto rate =
                CommentValue(value, DischargeUnitM3PerDay, "discharge rate", lineNumber))
          DischRate_ = rate;
        return;
      }
      if (name == "r" || name == "distance") {
        if (const auto distance = CommentValue(value, LengthUnitMetres, "distance", lineNumber))
          Distance_ = distance;
        return;
      }
      if (name == "start" || name == "start of pumping" || name == "pumping start") {
        if (const auto start = ParseDateTime(value)) Start_ = *start;
        else
          Info_.push_back(Line(lineNumber) + "start " + Quote(value) +
                          " is not a date and time, left out");
        return;
      }
      if (name == "static level" || name == "static water level" || name == "static head" ||
          name == "static depth") {
        const auto quantity = ReadQuantity(value);
        if (quantity && (quantity->Unit.empty() || LengthUnitMetres(quantity->Unit))) {
          StaticValue_ = quantity->Value;
          StaticUnit_ = std::string(quantity->Unit);
        } else {
          Info_.push_back(Line(lineNumber) + "static level " + Quote(value) +
                          " not understood, left out");
        }
        return;
      }
      if (name == "well" || name == "name") {
        WellName_ = Printable(value);
        return;
      }
      if (Wells_.Comment(text.substr(0, equals), value, lineNumber, Info_)) return;
    }
    if (!HeaderDone_) {
      LastComment_ = text;
      LastCommentLine_ = lineNumber;
    }
  }

  // A comment's value with its unit, in the program's units; one not understood is noted
  // and left out, and the file read on.
  std::optional<double> CommentValue(std::string_view value,
                                     std::optional<double> (*unitFactor)(std::string_view),
                                     std::string_view what, std::size_t lineNumber) {
    // A value the unit carries beyond the double range is as unusable as a word, and
    // neither a distance nor a pumping rate is 0 or less.
    auto scaled = ReadInUnits(value, unitFactor);
    if (scaled && (!std::isfinite(*scaled) || *scaled <= 0)) scaled.reset();
    if (!scaled)
      Info_.push_back(Line(lineNumber) + std::string(what) + " " + Quote(value) +
                      " not understood, left out");
    return scaled;
  }

  // Reads line as a header. A header in the first line that is not a comment fails the
  // read when it lacks a time or value column; a header comment is only a candidate.
  bool Header(std::string_view line, std::size_t lineNumber, bool firstLine) {
    const auto raw = HeaderFields(line);
    std::vector<HeaderField> fields;
    bool named = false, anyNumber = false;
    for (const auto& text : raw) {
      fields.push_back(ReadHeaderField(text));
      named = named || fields.back().Role != ColumnRole::None;
      anyNumber = anyNumber || IsReading(Unquote(text));
    }
    if (firstLine && !named && anyNumber) return false;
    std::size_t time = NoColumn, dateTime = NoColumn, value = NoColumn, distance = NoColumn;
    std::size_t well = NoColumn;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const ColumnRole role = fields[i].Role;
      if (role == ColumnRole::Time && time == NoColumn) time = i;
      if (role == ColumnRole::DateTime && dateTime == NoColumn) dateTime = i;
      if (role == ColumnRole::Distance && distance == NoColumn) distance = i;
      if (role == ColumnRole::Well && well == NoColumn) well = i;
      if (IsValueRole(role) && (value == NoColumn || role < fields[value].Role)) value = i;
    }
    if (dateTime != NoColumn) {
      TimeColumn_ = dateTime;
      ClockCandidate_ = time;
      TimeIsDate_ = true;
    } else {
      TimeColumn_ = time;
    }
    if (!firstLine && (TimeColumn_ == NoColumn || value == NoColumn)) return false;
    if (TimeColumn_ == NoColumn) {
      Fail(distance != NoColumn ? "a table against distance: observations need times"
                                : Line(lineNumber) + "no time column in the header");
      return false;
    }
    if (value == NoColumn) {
      Fail(Line(lineNumber) + "no drawdown, head or level column in the header");
      return false;
    }
    const HeaderField& timeField = fields[TimeColumn_];
    TimeUnitText_ = timeField.Unit;
    ValueUnitText_ = fields[value].Unit;
    ValueName_ = fields[value].Name;
    // A unit the settings give replaces the header's, even one not understood.
    if (!TimeIsDate_ && !timeField.Unit.empty() && !Settings_.TimeUnit) {
      const auto factor = TimeUnitDays(timeField.Unit);
      if (!factor) {
        Fail(Line(lineNumber) + "unknown unit " + Quote(timeField.Unit) + " of time");
        return false;
      }
      TimeFactor_ = *factor;
    }
    ValueColumn_ = value;
    ValueRole_ = fields[value].Role;
    if (!fields[value].Unit.empty() && !Settings_.DrawdownUnit) {
      const auto factor = LengthUnitMetres(fields[value].Unit);
      if (!factor) {
        Fail(Line(lineNumber) + "unknown unit " + Quote(fields[value].Unit) + " of " +
             Quote(fields[value].Name));
        return false;
      }
      ValueFactor_ = *factor;
    }
    if (well != NoColumn || distance != NoColumn) {
      const auto failure =
          Wells_.UseColumns(well, distance, distance != NoColumn ? fields[distance].Name : "",
                            distance != NoColumn ? fields[distance].Unit : "");
      if (failure) {
        Fail(Line(lineNumber) + *failure);
        return false;
      }
    }
    UseUnitSettings();
    return true;
  }

  // The time and drawdown units of the settings, before the rows are read: each replaces
  // the header's unit, with a line when the two differ.
  void UseUnitSettings() {
    if (Settings_.TimeUnit && !TimeIsDate_) {
      const auto header = TimeUnitDays(TimeUnitText_);
      if (!TimeUnitText_.empty() && header != Settings_.TimeUnit)
        Info_.push_back(FromSettings("time unit " + Settings_.TimeUnitText, TimeUnitText_));
      TimeFactor_ = *Settings_.TimeUnit;
    }
    if (Settings_.DrawdownUnit) {
      const auto header = LengthUnitMetres(ValueUnitText_);
      if (!ValueUnitText_.empty() && header != Settings_.DrawdownUnit)
        Info_.push_back(
            FromSettings("drawdown unit " + Settings_.DrawdownUnitText, ValueUnitText_));
      ValueFactor_ = *Settings_.DrawdownUnit;
    }
  }

  // "time unit h from KelmoIn.txt, the file says min": a setting that wins over the file.
  static std::string FromSettings(const std::string& setting, std::string_view fileSays) {
    return setting + " from KelmoIn.txt, the file says " + std::string(fileSays);
  }

  // No header: the first two numeric columns of the first row, in days and metres.
  bool Headerless(std::string_view line, std::size_t lineNumber) {
    ChooseSeparator(line);
    SplitFields(line, Separator_, Fields_);
    for (std::size_t i = 0; i < Fields_.size() && ValueColumn_ == NoColumn; ++i) {
      if (!ParseNumber(Fields_[i])) continue;
      if (TimeColumn_ == NoColumn) TimeColumn_ = i;
      else ValueColumn_ = i;
    }
    if (ValueColumn_ == NoColumn) {
      Fail(Line(lineNumber) + "no header, and not two numeric columns");
      return false;
    }
    ValueRole_ = ColumnRole::Drawdown;
    UseUnitSettings();
    return true;
  }

  void SkipRow(std::size_t lineNumber, const std::string& why) {
    if (++Skipped_ <= RowMessagesShown) RowMessages_.push_back(Line(lineNumber) + why);
  }

  // The reading time of a row, or nullopt after a message.
  std::optional<double> RowTime(std::size_t lineNumber) {
    const std::string_view field = Fields_[TimeColumn_];
    if (field.empty()) {
      SkipRow(lineNumber, "the time is missing");
      return std::nullopt;
    }
    if (!FirstRowSeen_) {
      // A "time" column of dates, or a date column beside one of clock times.
      if (!TimeIsDate_ && !ParseNumber(field) && ParseDateTime(field)) TimeIsDate_ = true;
      if (TimeIsDate_ && ClockCandidate_ != NoColumn && ClockCandidate_ < Fields_.size() &&
          ParseDate(field) && ParseTimeOfDay(Fields_[ClockCandidate_]))
        ClockColumn_ = ClockCandidate_;
    }
    if (TimeIsDate_) {
      std::optional<double> seconds;
      if (ClockColumn_ != NoColumn) {
        if (ClockColumn_ >= Fields_.size()) {
          SkipRow(lineNumber, "the clock time is missing");
          return std::nullopt;
        }
        const auto date = ParseDate(field);
        const auto clock = ParseTimeOfDay(Fields_[ClockColumn_]);
        if (date && clock) seconds = *date + *clock;
      } else {
        seconds = ParseDateTime(field);
      }
      if (!seconds) SkipRow(lineNumber, Quote(field) + " is not a date and time");
      return seconds;
    }
    return RowNumber(field, lineNumber, TimeFactor_);
  }

  std::optional<double> RowNumber(std::string_view field, std::size_t lineNumber, double factor) {
    const auto number = ParseNumber(field);
    if (!number) {
      SkipRow(lineNumber, Quote(field) + " is not a number");
      return std::nullopt;
    }
    if (!std::isfinite(*number) || !std::isfinite(*number * factor)) {
      SkipRow(lineNumber, Quote(field) + " is not a finite number");
      return std::nullopt;
    }
    return *number * factor;
  }

  // The first data row decides how every row is split.
  void ChooseSeparator(std::string_view line) {
    if (SeparatorChosen_) return;
    Separator_ = DataSeparator(line);
    SeparatorChosen_ = true;
  }

  void DataRow(std::string_view line, std::size_t lineNumber) {
    ChooseSeparator(line);
    SplitFields(line, Separator_, Fields_);
    if (TimeColumn_ >= Fields_.size() || ValueColumn_ >= Fields_.size()) {
      SkipRow(lineNumber, "a value is missing");
      return;
    }
    const auto time = RowTime(lineNumber);
    FirstRowSeen_ = true;
    if (!time) return;
    const std::string_view valueField = Fields_[ValueColumn_];
    if (valueField.empty()) {
      SkipRow(lineNumber, "a value is missing");
      return;
    }
    const auto value = RowNumber(valueField, lineNumber, ValueFactor_);
    if (!value) return;
    if (const auto why = Wells_.Add(Fields_, {lineNumber, *time, *value}))
      SkipRow(lineNumber, *why);
  }

  // The series come from the grouped rows (TextSeries.h), one group when the file has no
  // well or distance column.
  void Finish() {
    Kind_ = KindOf(ValueRole_);
    if (Settings_.Values) {
      if (!ValueName_.empty() && *Settings_.Values != Kind_)
        Info_.push_back(FromSettings("values = " + std::string(KindName(*Settings_.Values)),
                                     Quote(ValueName_)));
      Kind_ = *Settings_.Values;
    }
    if (Settings_.TimeUnit && TimeIsDate_)
      Info_.push_back("time unit of KelmoIn.txt left out: the times are dates");
    FileReadings file;
    file.TimeIsDate = TimeIsDate_;
    file.Start = Start_;
    file.Kind = Kind_;
    file.ValueFactor = ValueFactor_;
    file.StaticValue = StaticValue_;
    file.StaticUnit = StaticUnit_;
    file.DischRate = DischRate_;
    file.Distance = Distance_;
    file.Name = WellName_;
    std::optional<std::string> failure;
    auto series = Wells_.Finish(file, Info_, failure);
    PassOnMessages();
    if (failure) {
      Fail(std::move(*failure));
      return;
    }
    Result_.Series = std::move(series);
  }

  // The notes on the file, then the rows skipped: the first few by line, the rest counted.
  void PassOnMessages() {
    Result_.Messages = std::move(Info_);
    for (auto& message : RowMessages_) Result_.Messages.push_back(std::move(message));
    if (Skipped_ > RowMessagesShown)
      Result_.Messages.push_back(
          "and " + std::to_string(Skipped_ - RowMessagesShown) +
          (Skipped_ - RowMessagesShown == 1 ? " more row skipped" : " more rows skipped"));
  }

  std::string_view Bytes_;
  const FileSettings& Settings_;
  ObservationsRead Result_;
  std::vector<std::string> Info_, RowMessages_;
  std::size_t Skipped_ = 0;

  bool HeaderDone_ = false;
  std::string_view LastComment_;
  std::size_t LastCommentLine_ = 0;
  Separator Separator_ = Separator::Blank;
  bool SeparatorChosen_ = false;
  std::size_t TimeColumn_ = NoColumn, ValueColumn_ = NoColumn;
  std::size_t ClockCandidate_ = NoColumn, ClockColumn_ = NoColumn;
  bool TimeIsDate_ = false, FirstRowSeen_ = false;
  double TimeFactor_ = 1.0, ValueFactor_ = 1.0;
  ColumnRole ValueRole_ = ColumnRole::Drawdown;
  ReadingKind Kind_ = ReadingKind::Drawdown;
  // The units as the header gives them (empty when it gives none), for the settings' lines.
  std::string TimeUnitText_, ValueUnitText_, ValueName_;

  std::optional<double> DischRate_, Distance_, Start_, StaticValue_;
  std::string StaticUnit_, WellName_;

  std::vector<std::string_view> Fields_;
  WellGroups Wells_;
};

}  // namespace

bool LooksLikeText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.empty()) return false;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c >= 0x80) {
      const auto code = text::DecodeUtf8(bytes, at);
      if (!code) return false;
      at += code->Length;
      continue;
    }
    if (c == '\r') {
      if (at + 1 >= bytes.size() || bytes[at + 1] != '\n') return false;
    } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      return false;
    }
    ++at;
  }
  return true;
}

ObservationsRead ReadTextObservations(std::string_view bytes) { return Reader(bytes, {}).Run(); }

ObservationsRead ReadTextObservations(std::string_view bytes, const FileSettings& settings) {
  return Reader(bytes, settings).Run();
}

}  // namespace kelmo::observations
