// The fit table. Reals, and a well's distance in a row name, are written as the shortest
// text that reads back to the same double, so that 20 m is "rmse_20" and 0.1 is "0.1".

#include "datafiles/FitTable.h"

#include "solutions/SolutionTable.h"
#include "text/NumberText.h"

namespace kelmo::datafiles {

namespace {

std::string Real(double v) { return text::ShortestText(v); }

void Row(std::string& out, const std::string& quantity, const std::string& value,
         const std::string& standardError, const std::string& unit) {
  out += quantity + "," + value + "," + standardError + "," + unit + "\r\n";
}

}  // namespace

std::string FitTableText(const FitTableContent& content) {
  std::string out = "quantity,value,standard_error,unit\r\n";
  const bool current = fit::FitIsCurrent(content.LastFit, content.Solution, content.Params);
  const solutions::SolutionEntry* entry = solutions::FindSolution(content.Solution);
  const int abscissa = content.DistanceMode ? model::slot::PiezDist : model::slot::Time;
  // The solution's parameters in the order its table entry lists them, but the abscissa.
  for (const model::ParamInfo& param :
       entry != nullptr ? entry->Info->Params : std::span<const model::ParamInfo>()) {
    const int s = param.Slot;
    if (s == abscissa) continue;
    std::string standardError;
    if (content.Held[s] && fit::FittableParam(content.Solution, s)) standardError = "held";
    else if (current && content.LastFit->Free[s] && content.LastFit->StdError[s])
      standardError = Real(*content.LastFit->StdError[s]);
    Row(out, std::string(param.Label), Real(content.Params[s]), standardError,
        std::string(param.Unit));
  }
  // The solution as the screen's choice bar names it.
  Row(out, "solution", entry != nullptr ? std::string(entry->Info->ChoiceName) : "", "", "");
  const fit::GoodnessOfFit& g = content.Goodness;
  const bool any = g.Points > 0;
  Row(out, "rmse", any ? Real(g.Rmse) : "", "", "m");
  Row(out, "points", std::to_string(g.Points), "", "-");
  Row(out, "ssr", any ? Real(g.Ssr) : "", "", "m2");
  if (g.Wells.size() > 1) {
    for (const fit::WellGoodness& w : g.Wells) {
      const std::string r = Real(w.Distance);
      Row(out, "rmse_" + r, w.Points > 0 ? Real(w.Rmse) : "", "", "m");
      Row(out, "points_" + r, std::to_string(w.Points), "", "-");
    }
  }
  return out;
}

std::optional<std::string> WriteFitTable(platform::FileSystem& files,
                                         const FitTableContent& content) {
  if (!files.ReplaceFile(FitTableName, FitTableText(content)))
    return std::string("Unable to write to file ") + FitTableName;
  return std::nullopt;
}

}  // namespace kelmo::datafiles
