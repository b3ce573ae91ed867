#include "fit/FitResult.h"

#include <cstdio>

namespace kelmo::fit {

namespace {

std::string Format(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

const char* Label(int slotIndex) { return model::ParamLabel[slotIndex].data(); }

}  // namespace

bool FitIsCurrent(const std::optional<FitResult>& lastFit, model::SolutionType solution,
                  const model::ParamSet& params) {
  if (!lastFit || !lastFit->Ok) return false;
  if (lastFit->Solution != solution) return false;
  for (int s = 1; s < static_cast<int>(model::SlotCount); ++s)
    if (lastFit->Params[s] != params[s]) return false;
  return true;
}

const char* FitUnit(int slotIndex) {
  constexpr const char* Units[] = {"days", "m2/day", "", "m3/day", "m",
                                   "days", "m",      "m", "m",     "m2/day"};
  return slotIndex >= 0 && slotIndex < static_cast<int>(model::SlotCount) ? Units[slotIndex]
                                                                          : "";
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
std::string NeedsPositiveStart(int s) {
  return Format("Fit needs a positive start value of %s", Label(s));
}
std::string UndefinedAtStart(int points) {
  return Format("No model drawdown at %d points for the start values", points);
}
std::string StartKept() { return "No better fit found: start values kept"; }
std::string NoErrorsWithoutDegreesOfFreedom() {
  return "No standard errors: no more points than free parameters";
}
std::string NoErrorsModelUndefined() {
  return "No standard errors: model undefined near the fit";
}
std::string NoErrorsNoEffect(int s) {
  return Format("No standard errors: %s has no effect on the fit", Label(s));
}
std::string NoErrorsNotApart() { return "No standard errors: parameters cannot be told apart"; }
std::string Correlated(int a, int b, double correlation) {
  return Format("%s and %s are correlated (r = %.3f)", Label(a), Label(b), correlation);
}
std::string RanToBound(int s, double bound, bool upper) {
  return Format("%s ran to its %s bound %g %s", Label(s), upper ? "upper" : "lower", bound,
                FitUnit(s));
}

}  // namespace text

}  // namespace kelmo::fit
