#pragma once
// Several observation wells in one text file: the rows of a text reader grouped into one
// series per well. Used by the text reader (TextObservations.h); pure, no I/O.
//
// A header with a well column (well, well name, well id, wellname, name, piezometer,
// observation well) or a distance column (r, distance, radius, with its unit like the
// other columns: "r (m)", "r [ft]", "distance (m)") beside the time and value columns
// makes the file one of several wells. Each distinct well name (the field as written), or
// with no well column each distinct distance, is one series, in the order of its first
// row; rows of different wells may interleave. A series is named after its well ("P2"),
// or "r = 30 m" for a distance alone.
//
// The distance of a well is its first row's distance column; with a well column and no
// distance column, it comes from a comment line
//   # r_<name> = 30 m            (m by default, or cm, mm, ft)
// and, when the file holds one well only, from the file's "# r = ..." line; otherwise
// it is not known. Per-well comment lines name the well as its column does, with case
// ignored and '_' and '-' read as blanks:
//   # static level <name> = 12.5 m   (also static water level, static head, static depth)
// A well's static level is its own line, else the file's static level line, else the
// last reading of that well at or before the start of pumping. The file's discharge rate
// and start of pumping apply to every well; without a start line, dates count from the
// earliest reading of the file.
//
// Each well is checked alone: a time before the previous time of the same well is a bad
// row, and a well with fewer than 8 usable rows (or with no static level where its column
// needs one) is left out with a message naming it. Of more than 8 usable wells the first
// 8 are kept, with a message saying how many were read; none left is a failure.
//
// A file with neither column is one group: the same rules, read as one well that the
// file's comment lines describe, with messages that name no well.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observations/FileSettings.h"
#include "observations/MessageLines.h"
#include "observations/ObservationSeries.h"

namespace kelmo::observations {

// One usable row: its line, its reading time (days from 0, or calendar seconds for
// dates) and its value (metres, as the column gives it).
struct TextRow {
  std::size_t Line;
  double Time;
  double Value;
};

// What the file says for every well.
struct FileReadings {
  bool TimeIsDate = false;
  std::optional<double> Start;  // calendar seconds, from the start line
  ReadingKind Kind = ReadingKind::Drawdown;
  double ValueFactor = 1.0;           // metres per unit of the value column
  std::optional<double> StaticValue;  // the static level line, in StaticUnit
  std::string StaticUnit;             // empty: the value column's unit
  std::optional<double> DischRate;    // m3/day
  std::optional<double> Distance;     // m, from the "# r = ..." line
  std::string Name;                   // from the "# well = ..." line
  std::optional<double> Weight;       // from the "# weight = ..." line, for every well
};

class WellGroups {
 public:
  static constexpr std::size_t MostWells = 8;
  static constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

  // The header's well and distance columns (NoColumn when it has none) and the unit of
  // the distance column. A failure text when the unit is unknown.
  std::optional<std::string> UseColumns(std::size_t wellColumn, std::size_t distanceColumn,
                                        std::string_view distanceHeader,
                                        std::string_view distanceUnit);

  // Whether the header had a well or distance column: the rows are then grouped by well.
  bool Active() const { return WellColumn_ != NoColumn || DistanceColumn_ != NoColumn; }

  // The last of the well and distance columns, NoColumn with neither: a row need not be
  // split beyond it for the grouping.
  std::size_t LastColumn() const;

  // A comment line "name = value" that concerns one well ("r_P2", "static level P2");
  // false when it is not one. A value not understood adds a message to info.
  bool Comment(std::string_view name, std::string_view value, std::size_t line, MessageLines& info);

  // Adds a row to its well; the reason to skip it otherwise.
  std::optional<std::string> Add(const std::vector<std::string_view>& fields, const TextRow& row);

  // The series of the wells with enough rows, in order of first appearance; messages go
  // to info. On failure, failure is set and the result is empty. The rows are handed on,
  // well by well, so that they and the series are not held twice: call it once.
  std::vector<ObservationSeries> Finish(const FileReadings& file, MessageLines& info,
                                        std::optional<std::string>& failure);

 private:
  struct Well {
    std::string Name;  // printable, for the series and messages
    std::string Key;   // for matching comment lines
    std::optional<double> Distance;
    bool DistanceChanges = false;
    std::vector<TextRow> Rows;
  };
  struct WellComment {
    std::string Key;
    std::string Name;  // as written, for messages
    std::size_t Line;
    double Value;
    std::string Unit;  // static levels only
  };

  std::size_t WellColumn_ = NoColumn, DistanceColumn_ = NoColumn;
  double DistanceFactor_ = 1.0;
  std::vector<Well> Wells_;
  std::map<std::string, std::size_t, std::less<>> ByName_;
  std::map<double, std::size_t> ByDistance_;
  std::vector<WellComment> Distances_, StaticLevels_;
};

}  // namespace kelmo::observations
