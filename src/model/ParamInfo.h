#pragma once
// What the program knows about one parameter of a solution: where its value is kept, how
// the menu bar, the messages and the tables name it, how the report prints it, where the
// run starts it and how a fit may move it. The nine parameters the image-well solutions
// share are defined here, one for each slot they live in.

#include <array>
#include <string_view>

namespace kelmo::model {

// The menu bar has three rows of four fields. Fields 1 to 9 are the homes of slots 1 to 9;
// fields 10 to 12 (the last three of the third row) have no slot of their own and take
// parameters a solution adds.
constexpr int MenuFieldCount = 12;

// The range a fitted parameter may take, in its own unit. {0, 0}: never fitted.
struct FitRange {
  double Lower = 0.0;
  double Upper = 0.0;
};

// A value in the report: decimals after the point, padded to at least Width characters.
struct ReportNumber {
  int Decimals = 2;
  int Width = 4;
};

struct ParamInfo {
  int Slot = 0;                   // index into ParamSet
  int Field = 0;                  // menu bar field, 1 to MenuFieldCount
  std::string_view Label;         // menu bar, messages, fit band, fit table, legend
  std::string_view ReportSymbol;  // the report's name for it ("Transmissivity")
  std::string_view Unit;          // "-" for a dimensionless value
  double Default = 0.0;
  FitRange Bounds;
  bool LogFit = true;  // fitted as ln p, so it stays positive
  // A fittable parameter the data seldom determine, which a fit of this solution should
  // start out holding. None of the seven's parameters is one (DischRate, PiezDist and
  // Time are never fitted at all).
  bool UsuallyHeld = false;
  // The report line it is printed on (parameters of one line are printed in their order
  // within the solution); 0: not in the report.
  int ReportLine = 0;
  ReportNumber ReportFormat;

  constexpr bool Fittable() const { return Bounds.Upper > Bounds.Lower; }
};

// The same parameter placed on another report line (the report of a solution orders its
// extra parameters as it needs).
constexpr ParamInfo OnReportLine(ParamInfo p, int line) {
  p.ReportLine = line;
  return p;
}

// The report's first line holds T and S, its last Q, R and the duration of discharge; the
// lines between them hold what a solution adds.
constexpr int FirstReportLine = 1, LastReportLine = 9;

namespace param {
// Ranges of the fit: transmissivities 1e-6 to 1e7 m2/day, the storage coefficient 1e-9 to
// 1, lengths 1e-3 to 1e7 m.
constexpr FitRange TransRange{1e-6, 1e7}, StorageRange{1e-9, 1.0}, LengthRange{1e-3, 1e7};
constexpr ReportNumber Metres{2, 4};

constexpr ParamInfo Trans{1,          1,    "Trans", "Transmissivity", "m2/day", 60,
                          TransRange, true, false,   FirstReportLine,  Metres};
constexpr ParamInfo Storage{2,
                            2,
                            "Storage",
                            "storage coefficient",
                            "-",
                            0.05,
                            StorageRange,
                            true,
                            false,
                            FirstReportLine,
                            {8, 10}};
constexpr ParamInfo DischRate{3,    3,     "DischRate",    "Q",   "m3/day", 200, {},
                              true, false, LastReportLine, Metres};
constexpr ParamInfo PiezDist{4,    4,     "PiezDist",     "R",   "m", 20, {},
                             true, false, LastReportLine, Metres};
constexpr ParamInfo Time{5,  5,    "Time", "duration of discharge", "days", 50,
                         {}, true, false,  LastReportLine,          {3, 5}};
constexpr ParamInfo LeakCoef{
    6, 6, "LeakCoef", "leakage coefficient", "m", 10, LengthRange, true, false, 2, Metres};
constexpr ParamInfo BoundDist{
    7, 7, "BoundDist", "boundary distance", "m", 100, LengthRange, true, false, 2, Metres};
constexpr ParamInfo Width{8,    8,     "Width", "strip width", "m", 100, LengthRange,
                          true, false, 3,       Metres};
constexpr ParamInfo TransB{9, 9, "TransB", "T2", "m2/day", 10, TransRange, true, false, 2, Metres};
}  // namespace param

// The parameter whose home each slot is, in slot order. Slot 0 holds the time of the last
// observed point: no label, never shown, never fitted.
constexpr std::array<ParamInfo, 10> SlotParams = {
    ParamInfo{0, 0, "", "", "days", 0, {}, true, false, 0, {}},
    param::Trans,
    param::Storage,
    param::DischRate,
    param::PiezDist,
    param::Time,
    param::LeakCoef,
    param::BoundDist,
    param::Width,
    param::TransB};

}  // namespace kelmo::model
