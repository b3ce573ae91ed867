#include "fit/FitResult.h"

#include <cstdio>

#include "solutions/SolutionTable.h"

namespace kelmo::fit {

namespace {

std::string Format(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Label(model::SolutionType solution, int slotIndex) {
  return std::string(FitLabel(solution, slotIndex));
}

}  // namespace

bool FitIsCurrent(const std::optional<FitResult>& lastFit, model::SolutionType solution,
                  const model::ParamSet& params) {
  if (!lastFit || !lastFit->Ok) return false;
  if (lastFit->Solution != solution) return false;
  for (int s = 1; s < static_cast<int>(model::SlotCount); ++s)
    if (lastFit->Params[s] != params[s]) return false;
  return true;
}

std::string_view FitLabel(model::SolutionType solution, int slotIndex) {
  return solutions::SlotParamFor(solution, slotIndex).Label;
}

std::string_view FitUnit(model::SolutionType solution, int slotIndex) {
  const std::string_view unit = solutions::SlotParamFor(solution, slotIndex).Unit;
  return unit == "-" ? std::string_view() : unit;
}

namespace text {

std::string NoFreeParameter() { return "Fit has no free parameter: all are held"; }
std::string NeedsPoints() { return "Fit needs observed points"; }
std::string NeedsMorePoints(int p) {
  return Format("Fit needs at least %d observed points for %d free parameters", p, p);
}
std::string NeedsNonzeroDrawdowns() {
  return "Fit needs drawdowns: every observed drawdown is zero";
}
std::string NeedsPositiveDrawdowns() {
  return "Fit needs drawdowns: every observed drawdown is negative";
}
std::string NeedsPositiveStart(model::SolutionType solution, int s) {
  return Format("Fit needs a positive start value of %s", Label(solution, s).c_str());
}
std::string UndefinedAtStart(int points) {
  return Format("No model drawdown at %d points for the start values", points);
}
std::string StartKept() { return "No better fit found: start values kept"; }
std::string NoErrorsWithoutDegreesOfFreedom() {
  return "No standard errors: no more points than free parameters";
}
std::string NoErrorsModelUndefined() { return "No standard errors: model undefined near the fit"; }
std::string NoErrorsNoEffect(model::SolutionType solution, int s) {
  return Format("No standard errors: %s has no effect on the fit", Label(solution, s).c_str());
}
std::string NoErrorsNotApart() { return "No standard errors: parameters cannot be told apart"; }
std::string NoErrorsBeyondRange(model::SolutionType solution, const std::vector<int>& slots) {
  std::string labels;
  for (const int s : slots) labels += (labels.empty() ? "" : ", ") + Label(solution, s);
  std::string line = (slots.size() == 1 ? "No standard error of " : "No standard errors of ") +
                     labels + ": beyond the double range";
  constexpr std::size_t Widest = 77;
  if (line.size() > Widest) line.resize(Widest);
  return line;
}
std::string Correlated(model::SolutionType solution, int a, int b, double correlation) {
  return Format("%s and %s are correlated (r = %.3f)", Label(solution, a).c_str(),
                Label(solution, b).c_str(), correlation);
}
std::string RanToBound(model::SolutionType solution, int s, double bound, bool upper) {
  return Format("%s ran to its %s bound %g %s", Label(solution, s).c_str(),
                upper ? "upper" : "lower", bound, std::string(FitUnit(solution, s)).c_str());
}

}  // namespace text

}  // namespace kelmo::fit
