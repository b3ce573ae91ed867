#pragma once
// The fit table KelmoFit.csv: the parameter values of the current model with the
// standard errors of the last fit, and the misfit against the observations, as CR LF
// lines of quantity,value,standard_error,unit.

#include <array>
#include <optional>
#include <string>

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
};

// One row per parameter the solution uses in the mode (value as the shortest text that
// reads back to the same double, as every real of the table; the standard error
// of the last fit while it is current (fit::FitIsCurrent), "held" for a held parameter, else
// empty), then solution, rmse, points, ssr and, for several wells, rmse_<r> and
// points_<r> per well.
std::string FitTableText(const FitTableContent& content);

// Replaces KelmoFit.csv whole; the message line when it cannot, else nullopt.
std::optional<std::string> WriteFitTable(platform::FileSystem& files,
                                         const FitTableContent& content);

}  // namespace kelmo::datafiles
