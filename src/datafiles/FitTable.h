#pragma once
// The fit table KelmoFit.csv: the parameter values of the current model with the
// standard errors of the last fit, and the misfit against the observations, as CR LF
// lines of quantity,value,standard_error,unit. No field holds a number that is not
// finite: such a value (an SSR beyond the double range) leaves its field empty.
//
// The rows of each well, for several wells, are rmse_<key> and points_<key>. The key is
// the well's distance r as the shortest text of the double (rmse_20), for every well
// whose r no other well shares: stored tables and their readers rely on that form. Wells
// that share an r (and a well whose r is not finite) are told apart by their names
// (rmse_P2), and a well without a name that can stand in a row name (empty, with a comma
// or a quote, a blank at either end, a byte outside printable ASCII, of the form
// well<digits>, or the name or r of another well) by its place in the list, from 1
// (rmse_well2).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fit/Fit.h"
#include "fit/GoodnessOfFit.h"
#include "model/Parameters.h"
#include "platform/Files.h"

namespace kelmo::datafiles {

inline constexpr const char* FitTableName = "KelmoFit.csv";

struct FitTableContent {
  model::SolutionType Solution;
  bool DistanceMode;
  model::ParamSet Params;       // the values of the moment
  model::SlotFlags Held;        // slots the user holds
  fit::GoodnessOfFit Goodness;  // of Params against the observations
  std::optional<fit::FitResult> LastFit;
  // The wells' names, in the order of Goodness.Wells; missing or empty names count as
  // none.
  std::vector<std::string> WellNames{};
};

// The key of each well's rows, by the rule above.
std::vector<std::string> WellRowKeys(const std::vector<double>& distances,
                                     const std::vector<std::string>& names);

// One row per parameter the solution uses in the mode (value as the shortest text that
// reads back to the same double, as every real of the table; the standard error
// of the last fit while it is current (fit::FitIsCurrent), "held" for a held parameter, else
// empty), then solution, rmse, points, ssr and, for several wells, rmse_<key> and
// points_<key> per well.
std::string FitTableText(const FitTableContent& content);

// Replaces KelmoFit.csv whole; the message line when it cannot, else nullopt.
std::optional<std::string> WriteFitTable(platform::FileSystem& files,
                                         const FitTableContent& content);

}  // namespace kelmo::datafiles
