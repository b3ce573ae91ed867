#include "observations/TextSeries.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <cmath>
#include <utility>

#include "observations/TextFields.h"
#include "observations/TextNumbers.h"
#include "observations/Units.h"

namespace kelmo::observations {

namespace {

constexpr std::size_t MinUsableRows = 8;

constexpr std::array<std::string_view, 4> StaticLevelNames = {
    "static level ", "static water level ", "static head ", "static depth "};

}  // namespace

std::optional<std::string> WellGroups::UseColumns(std::size_t wellColumn,
                                                  std::size_t distanceColumn,
                                                  std::string_view distanceHeader,
                                                  std::string_view distanceUnit) {
  if (distanceColumn != NoColumn && !distanceUnit.empty()) {
    const auto factor = LengthUnitMetres(distanceUnit);
    if (!factor) return "unknown unit " + Quote(distanceUnit) + " of " + Quote(distanceHeader);
    DistanceFactor_ = *factor;
  }
  WellColumn_ = wellColumn;
  DistanceColumn_ = distanceColumn;
  return std::nullopt;
}

std::size_t WellGroups::LastColumn() const {
  if (WellColumn_ == NoColumn) return DistanceColumn_;
  if (DistanceColumn_ == NoColumn) return WellColumn_;
  return std::max(WellColumn_, DistanceColumn_);
}

bool WellGroups::Comment(std::string_view name, std::string_view value, std::size_t line,
                         MessageLines& info) {
  name = Trim(name);
  if (name.size() > 2 && (name[0] == 'r' || name[0] == 'R') && name[1] == '_') {
    std::string key = NormalName(name.substr(2));
    if (key.empty()) return false;
    const auto distance = ReadInUnits(value, LengthUnitMetres);
    if (distance && std::isfinite(*distance))
      Distances_.push_back({std::move(key), Printable(Trim(name.substr(2))), line, *distance, {}});
    else
      info.Add(Note::BadWellDistance,
               Line(line) + "distance " + Quote(value) + " not understood, left out");
    return true;
  }
  const std::string normal = NormalName(name);
  for (const auto prefix : StaticLevelNames) {
    if (normal.size() <= prefix.size() || normal.compare(0, prefix.size(), prefix) != 0) continue;
    const auto quantity = ReadQuantity(value);
    if (quantity && (quantity->Unit.empty() || LengthUnitMetres(quantity->Unit)))
      StaticLevels_.push_back({normal.substr(prefix.size()),
                               Printable(normal.substr(prefix.size())), line, quantity->Value,
                               std::string(quantity->Unit)});
    else
      info.Add(Note::BadWellStaticLevel,
               Line(line) + "static level " + Quote(value) + " not understood, left out");
    return true;
  }
  return false;
}

std::optional<std::string> WellGroups::Add(const std::vector<std::string_view>& fields,
                                           const TextRow& row) {
  std::optional<double> distance;
  if (DistanceColumn_ != NoColumn) {
    const std::string_view field =
        DistanceColumn_ < fields.size() ? fields[DistanceColumn_] : std::string_view();
    const auto number = ParseNumber(field);
    if (number && std::isfinite(*number) && std::isfinite(*number * DistanceFactor_))
      distance = *number * DistanceFactor_;
    // With a well column the distance only describes the well; without, it is the well.
    else if (WellColumn_ == NoColumn && field.empty())
      return std::string("the distance is missing");
    else if (WellColumn_ == NoColumn) return Quote(field) + " is not a distance";
  }

  std::size_t index = Wells_.size();
  if (!Active()) {
    // One group: every row is the file's one well.
    index = 0;
    if (Wells_.empty()) Wells_.push_back({});
  } else if (WellColumn_ != NoColumn) {
    if (WellColumn_ >= fields.size() || fields[WellColumn_].empty())
      return std::string("the well is missing");
    const std::string_view name = fields[WellColumn_];
    if (const auto found = ByName_.find(name); found != ByName_.end()) {
      index = found->second;
    } else {
      ByName_.emplace(std::string(name), index);
      Wells_.push_back({Printable(name), NormalName(name), std::nullopt, false, {}});
    }
  } else {
    if (const auto found = ByDistance_.find(*distance); found != ByDistance_.end()) {
      index = found->second;
    } else {
      ByDistance_.emplace(*distance, index);
      Wells_.push_back({"r = " + Number(*distance) + " m", {}, std::nullopt, false, {}});
    }
  }

  Well& well = Wells_[index];
  if (!well.Rows.empty() && row.Time < well.Rows.back().Time && !Active())
    return std::string("the time goes backwards");
  if (!well.Rows.empty() && row.Time < well.Rows.back().Time)
    return "the time of " + (WellColumn_ != NoColumn ? "well " + Quote(well.Name) : well.Name) +
           " goes backwards";
  if (distance && !well.Distance) well.Distance = distance;
  if (distance && *distance != *well.Distance) well.DistanceChanges = true;
  well.Rows.push_back(row);
  return std::nullopt;
}

std::vector<ObservationSeries> WellGroups::Finish(const FileReadings& file, MessageLines& info,
                                                  std::optional<std::string>& failure) {
  if (Wells_.empty()) {
    failure = "only 0 usable rows (" + std::to_string(MinUsableRows) + " needed)";
    return {};
  }

  // What the start of pumping is on the file's time scale. Each well's rows are in time
  // order, so the earliest reading is the first row of some well.
  double start = 0;
  if (file.TimeIsDate) {
    if (file.Start) {
      start = *file.Start;
    } else {
      const TextRow* earliest = nullptr;
      for (const auto& well : Wells_) {
        const TextRow& first = well.Rows.front();
        if (!earliest || first.Time < earliest->Time ||
            (first.Time == earliest->Time && first.Line < earliest->Line))
          earliest = &first;
      }
      start = earliest->Time;
      info.Add(Note::Other, "no start line: the first reading, on line " +
                                std::to_string(earliest->Line) + ", is the start of pumping");
    }
  } else if (file.Start) {
    info.Add(Note::Other, "start line left out: the times are counted from the start");
  }

  // A head column is one kind for the whole file. One group has no per-well lines.
  const bool grouped = Active();
  ReadingKind kind = file.Kind;
  if (kind == ReadingKind::Head) {
    bool anyAbove = false;
    for (const auto& well : Wells_)
      for (const auto& row : well.Rows) anyAbove = anyAbove || row.Value > 0;
    if (!file.StaticValue && (!grouped || StaticLevels_.empty()) && !anyAbove) {
      kind = ReadingKind::HeadChange;
      info.Add(Note::Other, "head read as change of head (no value above 0, no static level)");
    } else {
      kind = ReadingKind::Level;
    }
  }

  if (file.Distance && Wells_.size() > 1)
    info.Add(Note::Other, "distance line left out: the file has several wells");
  // The wells by the key their comment lines use, and of those lines the last for each
  // key, which wins as the file's own lines do: looked up, not searched, since a file can
  // hold many of each.
  std::set<std::string_view> keys;
  if (WellColumn_ != NoColumn)
    for (const auto& well : Wells_) keys.insert(well.Key);
  if (grouped)
    for (const auto* comments : {&Distances_, &StaticLevels_})
      for (const auto& comment : *comments)
        if (keys.count(comment.Key) == 0)
          info.Add(Note::NoSuchWell,
                   Line(comment.Line) + "no well " + Quote(comment.Name) + " in the file");
  using LastLines = std::map<std::string_view, const WellComment*>;
  const auto lastLines = [](const std::vector<WellComment>& comments) {
    LastLines last;
    for (const auto& comment : comments) last[comment.Key] = &comment;
    return last;
  };
  const LastLines lastDistance = lastLines(Distances_), lastStatic = lastLines(StaticLevels_);
  const auto lastFor = [](const LastLines& last, const std::string& key) -> const WellComment* {
    const auto found = last.find(key);
    return found == last.end() ? nullptr : found->second;
  };

  std::vector<ObservationSeries> result;
  std::size_t beforeStart = 0, withoutStatic = 0;
  std::string fewRows;  // one group's failure for too few rows
  const double toDays = file.TimeIsDate ? 1.0 / 86400.0 : 1.0;
  for (auto& well : Wells_) {
    const std::string label =
        WellColumn_ != NoColumn ? "well " + Quote(well.Name) : "the well at " + well.Name;
    ObservationSeries series;
    series.Name = grouped ? well.Name : file.Name;
    series.DischRate = file.DischRate;
    series.Weight = file.Weight;
    series.Distance = grouped ? well.Distance : file.Distance;
    if (!series.Distance && WellColumn_ != NoColumn) {
      if (const auto* line = lastFor(lastDistance, well.Key)) series.Distance = line->Value;
      else if (Wells_.size() == 1) series.Distance = file.Distance;
    }
    if (well.DistanceChanges)
      info.Add(Note::DistanceChanges, label + ": the distance changes, the first one kept");

    double staticLevel = 0;
    if (kind == ReadingKind::Level || kind == ReadingKind::Depth) {
      const WellComment* own = WellColumn_ != NoColumn ? lastFor(lastStatic, well.Key) : nullptr;
      const std::optional<double> value =
          own ? std::optional<double>(own->Value) : file.StaticValue;
      const std::string_view unit = own ? std::string_view(own->Unit) : file.StaticUnit;
      if (value) {
        const double factor =
            unit.empty() ? file.ValueFactor : LengthUnitMetres(unit).value_or(1.0);
        staticLevel = *value * factor;
      } else {
        const TextRow* last = nullptr;
        for (const auto& row : well.Rows) {
          if (row.Time > start) break;
          last = &row;
        }
        if (!last) {
          ++withoutStatic;
          if (grouped)
            info.Add(Note::WellWithoutStatic,
                     label + " left out: no static level, no reading at the start");
          continue;
        }
        staticLevel = last->Value;
        if (grouped)
          info.Add(Note::StaticFromReading, label + ": static level " + Number(staticLevel) +
                                                " m, the reading on line " +
                                                std::to_string(last->Line));
        else
          info.Add(Note::Other, "static level " + Number(staticLevel) + " m: the reading on line " +
                                    std::to_string(last->Line) + ", at the start");
      }
    }

    series.Points.reserve(well.Rows.size());
    for (const auto& row : well.Rows) {
      if (row.Time <= start) {
        ++beforeStart;
        continue;
      }
      double drawdown = row.Value;
      if (kind == ReadingKind::HeadChange) drawdown = 0.0 - row.Value;  // no -0 from a 0
      if (kind == ReadingKind::Level) drawdown = staticLevel - row.Value;
      if (kind == ReadingKind::Depth) drawdown = row.Value - staticLevel;
      if (!std::isfinite(drawdown)) continue;
      series.Points.push_back({(row.Time - start) * toDays, drawdown});
    }
    std::vector<TextRow>().swap(well.Rows);
    if (series.Points.size() < MinUsableRows) {
      const std::string few = "only " + std::to_string(series.Points.size()) + " usable rows (" +
                              std::to_string(MinUsableRows) + " needed)";
      if (!grouped) fewRows = few;
      else info.Add(Note::WellWithTooFewRows, label + " left out: " + few);
      continue;
    }
    result.push_back(std::move(series));
  }
  if (beforeStart > 0)
    info.Add(Note::Other, std::to_string(beforeStart) +
                              (beforeStart == 1 ? " reading" : " readings") +
                              " at or before the start of pumping: not observations");

  // The graph tells apart as many wells as it has colours for: the first of them.
  if (result.size() > MostWells) {
    info.Add(Note::Other, std::to_string(result.size()) + " observation wells read, the first " +
                              std::to_string(MostWells) + " are shown");
    result.resize(MostWells);
  }

  if (result.empty()) {
    failure = withoutStatic == Wells_.size()
                  ? "no static level: add '# static level = ...' or a reading at the start"
              : !grouped ? fewRows
                         : "no well has " + std::to_string(MinUsableRows) + " usable rows";
  }
  return result;
}

}  // namespace kelmo::observations
