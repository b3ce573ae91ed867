#include "control/FitBand.h"

#include <cmath>
#include <string>
#include <string_view>

#include "control/SlugRecords.h"
#include "control/StorativityRatio.h"
#include "text/NumberText.h"

namespace kelmo::control {

namespace {

std::string Digits(double value, int digits) { return text::SignificantText(value, digits); }

// A sum of squares, which can be beyond the double range where the RMSE is not.
std::string SumOfSquares(double value, std::string_view unit) {
  return (std::isfinite(value) ? Digits(value, 4) : "beyond 1.8e308") + std::string(unit);
}

}  // namespace

std::vector<std::string> FitBandLines(const fit::FitResult& result) {
  constexpr std::size_t MaxLines = 5, MaxWidth = 78;
  std::vector<std::string> lines;
  if (!result.Ok) {
    lines.push_back(result.Message.substr(0, MaxWidth));
    return lines;
  }
  std::vector<std::string> items;
  for (int s = 0; s < static_cast<int>(model::SlotCount); ++s) {
    if (!result.Free[s]) continue;
    const std::string unit(fit::FitUnit(result.Solution, s));
    std::string item =
        std::string(fit::FitLabel(result.Solution, s)) + " = " + Digits(result.Params[s], 4);
    if (result.StdError[s] && std::isfinite(*result.StdError[s]))
      item += " +- " + Digits(*result.StdError[s], 2);
    if (!unit.empty()) item += " " + unit;
    items.push_back(item);
  }
  // Two values to a line where they fit side by side.
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string line = items[i];
    if (i + 1 < items.size() && line.size() + 3 + items[i + 1].size() <= MaxWidth) {
      line += "   " + items[i + 1];
      ++i;
    }
    lines.push_back(line);
  }
  // A slug record's misfit is in H/H0, which has no unit.
  const bool slug = IsSlugSolution(result.Solution);
  const std::string_view unit = slug ? "" : " m", squared = slug ? "" : " m2";
  lines.push_back("RMSE " + Digits(result.Rmse, 4) + std::string(unit) + ", n = " +
                  std::to_string(result.Points) + ", SSR " + SumOfSquares(result.Ssr, squared) +
                  " (start " + SumOfSquares(result.StartSsr, squared) + ")");
  // Double porosity: Warren and Root's omega, which the fitted Sf and Sm give.
  if (const auto omega = StorativityRatioBandLine(result)) lines.push_back(*omega);
  if (result.Wells.size() > 1) {
    std::string line = "Wells:";
    for (const fit::WellFit& w : result.Wells) {
      const std::string item = " r=" + Digits(w.Distance, 6) + " RMSE " + Digits(w.Rmse, 3) +
                               " n=" + std::to_string(w.Points) + ";";
      if (line.size() + item.size() > MaxWidth) break;
      line += item;
    }
    if (line.back() == ';') line.pop_back();
    lines.push_back(line);
  }
  if (result.StoppedAtBudget) lines.push_back(FitBudgetLine);
  for (const std::string& warning : result.Warnings) lines.push_back(warning);
  // Where room is left: the 95 % intervals in short form, and the leaky aquitard's c.
  if (result.Report) {
    std::string intervals = "95 %:";
    bool all = true, any = false;
    for (int s = 0; s < static_cast<int>(model::SlotCount); ++s) {
      if (!result.Free[s]) continue;
      const auto& interval = result.Report->Interval95[s];
      if (!interval) {
        all = false;
        continue;
      }
      intervals += std::string(any ? "; " : " ") + std::string(fit::FitLabel(result.Solution, s)) +
                   " " + Digits(interval->Low, 3) + " to " + Digits(interval->High, 3);
      any = true;
    }
    std::string resistance;
    if (result.Report->Resistance)
      resistance = "c = B^2/T = " + Digits(result.Report->Resistance->Value, 3) + " +- " +
                   Digits(result.Report->Resistance->StdError, 2) + " days";
    if (any && all && intervals.size() <= MaxWidth) {
      if (!resistance.empty() && intervals.size() + 3 + resistance.size() <= MaxWidth) {
        intervals += "   " + resistance;
        resistance.clear();
      }
      lines.push_back(intervals);
    }
    if (!resistance.empty()) lines.push_back(resistance);
  }
  if (lines.size() > MaxLines) lines.resize(MaxLines);
  for (std::string& line : lines)
    if (line.size() > MaxWidth) line.resize(MaxWidth);
  return lines;
}

}  // namespace kelmo::control
