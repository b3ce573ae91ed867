// The fit table. Reals, and a well's distance in a row name, are written as the shortest
// text that reads back to the same double, so that 20 m is "rmse_20" and 0.1 is "0.1". A
// value that is not finite (an SSR beyond the double range) leaves its field empty: no
// reader of the table ever meets "inf" or "nan".

#include "datafiles/FitTable.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "solutions/SolutionTable.h"
#include "text/NumberText.h"

namespace kelmo::datafiles {

namespace {

std::string Real(double v) { return std::isfinite(v) ? text::ShortestText(v) : std::string(); }

// A well's name can stand in a row name when it is one field of the table and cannot be
// taken for another kind of key: printable ASCII but ',' and '"', no blank at either
// end, and not of the form "well<digits>", which the index keys use.
bool UsableName(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name)
    if (c < 0x20 || c > 0x7e || c == ',' || c == '"') return false;
  if (name.size() > 4 && name.compare(0, 4, "well") == 0 &&
      std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return true;
}

}  // namespace

std::vector<std::string> WellRowKeys(const std::vector<double>& distances,
                                     const std::vector<std::string>& names) {
  const std::size_t n = distances.size();
  std::vector<std::string> keys(n);
  std::map<std::string, int> distanceCount;
  for (const double d : distances) ++distanceCount[Real(d)];
  const auto indexKey = [](std::size_t i) { return "well" + std::to_string(i + 1); };
  std::vector<bool> shared(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string r = Real(distances[i]);
    shared[i] = r.empty() || distanceCount[r] > 1;
    if (!shared[i]) keys[i] = r;
    else if (i < names.size() && UsableName(names[i])) keys[i] = names[i];
    else keys[i] = indexKey(i);
  }
  // A name that repeats another key (two wells of one name, a well named "30") gives way
  // to the index of its well; index keys and distances cannot repeat one another.
  std::map<std::string, int> keyCount;
  for (const std::string& k : keys) ++keyCount[k];
  for (std::size_t i = 0; i < n; ++i)
    if (shared[i] && keyCount[keys[i]] > 1) keys[i] = indexKey(i);
  return keys;
}

namespace {

void Row(std::string& out, const std::string& quantity, const std::string& value,
         const std::string& standardError, const std::string& unit) {
  out += quantity + "," + value + "," + standardError + "," + unit + "\r\n";
}

// What the last fit adds for a report, while it is current: the 95 % intervals, the
// correlations, the residuals' statistics, AICc and, for the leaky solution, c = B^2/T.
void AddReportRows(std::string& out, model::SolutionType solution, const fit::FitReport& report) {
  for (int s = 0; s < static_cast<int>(model::SlotCount); ++s) {
    if (!report.Interval95[s]) continue;
    const std::string label(fit::FitLabel(solution, s));
    const std::string unit(solutions::SlotParamFor(solution, s).Unit);
    Row(out, label + "_ci95_low", Real(report.Interval95[s]->Low), "", unit);
    Row(out, label + "_ci95_high", Real(report.Interval95[s]->High), "", unit);
  }
  for (const fit::FitReport::Correlation& c : report.Correlations)
    Row(out,
        "corr_" + std::string(fit::FitLabel(solution, c.SlotA)) + "_" +
            std::string(fit::FitLabel(solution, c.SlotB)),
        Real(c.Value), "", "-");
  const fit::ResidualStatistics& r = report.Residuals;
  Row(out, "residual_mean", Real(r.Mean), "", "m");
  Row(out, "residual_largest", Real(r.LargestAbs), "", "m");
  Row(out, "residual_largest_time", Real(r.TimeOfLargest), "", "day");
  Row(out, "durbin_watson", Real(r.DurbinWatson), "", "-");
  Row(out, "aicc", Real(report.Aicc), "", "-");
  if (report.Resistance)
    Row(out, "resistance_c", Real(report.Resistance->Value), Real(report.Resistance->StdError),
        "day");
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
    std::vector<double> distances;
    for (const fit::WellGoodness& w : g.Wells) distances.push_back(w.Distance);
    const std::vector<std::string> keys = WellRowKeys(distances, content.WellNames);
    for (std::size_t i = 0; i < g.Wells.size(); ++i) {
      const fit::WellGoodness& w = g.Wells[i];
      Row(out, "rmse_" + keys[i], w.Points > 0 ? Real(w.Rmse) : "", "", "m");
      Row(out, "points_" + keys[i], std::to_string(w.Points), "", "-");
    }
  }
  if (current && content.LastFit->Ok && content.LastFit->Report)
    AddReportRows(out, content.LastFit->Solution, *content.LastFit->Report);
  return out;
}

std::optional<std::string> WriteFitTable(platform::FileSystem& files,
                                         const FitTableContent& content) {
  if (!files.ReplaceFile(FitTableName, FitTableText(content)))
    return std::string("Unable to write to file ") + FitTableName;
  return std::nullopt;
}

}  // namespace kelmo::datafiles
