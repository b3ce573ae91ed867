// Cost functions of the fit. Theis and the single-image solutions (discharge and recharge
// boundary, semibounded) have their Jacobian in closed form (their solution table entry's
// gradient, through DrawdownGradient.h), which
// takes the place of the differences in the solver and in the standard errors. The closed
// form is the slope of the exact well function; the handbook approximation's own slope
// differs from it by at most 4.3e-4 of it (measured; the worst just above u = 1), which
// moves a noisy fit's minimum by about that fraction of a standard error.
//
// Those four are evaluated for all points at once (solutions/ImageWellDerivatives.h), at
// one rate or under a schedule (each change of rate for the points that see it), with the
// terms kept for the Jacobian; residuals and Jacobian are the solution table's rows summed
// as the dispatcher and the superposition sum them, to the last bit, only cheaper.

#include "fit/FitCosts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <ceres/dynamic_numeric_diff_cost_function.h>

#include "fit/DrawdownGradient.h"
#include "fit/Fit.h"
#include "solutions/Drawdown.h"
#include "solutions/ImageWellDerivatives.h"
#include "solutions/SolutionTable.h"
#include "solutions/Superposition.h"

namespace kelmo::fit {

namespace {

using model::ParamSet;

bool HasRateLoss(model::SolutionType solution) {
  const solutions::SolutionEntry* entry = solutions::FindSolution(solution);
  return entry != nullptr && entry->RateLoss != nullptr;
}

// Residuals observed - model; false where the model has no drawdown, so that Ceres
// rejects the step that led there, and false too once the image series of the strip
// solutions have summed more than the problem's MostImages images over the points (they
// report every 500): such a model is treated as out of the fit's reach, as one without
// a drawdown, rather than letting one step cost seconds.
struct ResidualFunctor {
  const FitProblem* Problem;
  bool operator()(double const* const* x, double* residuals) const {
    const bool ok = Residuals(x, residuals);
    ++Problem->Evaluations;
    if (Problem->Progress != nullptr) (*Problem->Progress)(Problem->Evaluations);
    return ok;
  }
  bool Residuals(double const* const* x, double* residuals) const {
    const ParamSet params = ParamsAt(*Problem, x[0]);
    long images = 0;
    const solutions::ImageProgress count = [&images](int) { images += 500; };
    for (std::size_t i = 0; i < Problem->Points.size(); ++i) {
      const FitPoint& p = Problem->Points[i];
      const double model = ModelDrawdown(*Problem, params, p, count);
      const double residual = p.SqrtWeight * (p.Drawdown - model);
      if (!std::isfinite(residual) || images > Problem->MostImages) return false;
      residuals[i] = residual;
    }
    return true;
  }
};

// The residuals of the last few points evaluated, most recent first, with what their
// Jacobian needs. The solver asks for the Jacobian at a point whose residuals it has just
// evaluated (the step it accepted), and a search begins where the choice of its start
// evaluated the residuals a moment before, though not always last.
struct CachedPoint {
  std::vector<double> X, Residuals;
  std::vector<solutions::SingleImagePoint> Terms;  // per point (and per step of a schedule)
  std::vector<ParamSet> StepParams;                // per step: DischRate its change of rate
  std::vector<double> StepDrawdowns;  // other solutions under a schedule: per point and step
  std::vector<double> Models;         // Theis and one image: the model drawdown per point
  bool Ok = false;
};
class ResidualCache {
 public:
  // The entry of x, now the first; false when x was not among them, and the first entry is
  // then the oldest one's storage, for x, to be filled. The order is kept in Order_, so
  // that no entry's vectors move.
  bool Find(const double* x, std::size_t p) {
    for (std::size_t j = 0; j < Order_.size(); ++j) {
      const CachedPoint& entry = Entries_[Order_[j]];
      if (!std::equal(x, x + p, entry.X.begin(), entry.X.end())) continue;
      std::rotate(Order_.begin(), Order_.begin() + j, Order_.begin() + j + 1);
      return true;
    }
    std::rotate(Order_.begin(), Order_.end() - 1, Order_.end());
    CachedPoint& oldest = Entries_[Order_[0]];
    oldest.X.assign(x, x + p);
    oldest.Ok = false;
    return false;
  }
  CachedPoint& First() { return Entries_[Order_[0]]; }
  // The entry of x, as it stands; null when x is not among them.
  const CachedPoint* Kept(const double* x, std::size_t p) const {
    for (std::size_t j : Order_) {
      const CachedPoint& entry = Entries_[j];
      if (entry.Ok && std::equal(x, x + p, entry.X.begin(), entry.X.end())) return &entry;
    }
    return nullptr;
  }

 private:
  std::array<CachedPoint, 4> Entries_;
  std::array<std::size_t, 4> Order_ = {0, 1, 2, 3};  // most recent first
};

// Residuals by the dispatcher, their Jacobian in x in closed form; the residuals of the
// last few points are kept and given again for the same x.
class ClosedFormCost final : public ceres::CostFunction {
 public:
  explicit ClosedFormCost(const FitProblem& problem)
      : Problem_(problem),
        SingleImage_(problem.Schedule.empty() && solutions::SingleImageSolution(problem.Solution)),
        ScheduledImage_(!problem.Schedule.empty() &&
                        solutions::SingleImageSolution(problem.Solution) &&
                        !HasRateLoss(problem.Solution)),
        ScheduledSteps_(!problem.Schedule.empty() &&
                        !solutions::SingleImageSolution(problem.Solution) &&
                        !HasRateLoss(problem.Solution)) {
    set_num_residuals(static_cast<int>(problem.Points.size()));
    mutable_parameter_block_sizes()->push_back(static_cast<int>(problem.Slots.size()));
    if (SingleImage_) {
      Steps_.resize(1);
      Steps_[0].Points.reserve(problem.Points.size());
      Steps_[0].R.reserve(problem.Points.size());
      Steps_[0].Elapsed.reserve(problem.Points.size());
      for (const FitPoint& point : problem.Points) {
        Steps_[0].Points.push_back(Steps_[0].Points.size());
        Steps_[0].R.push_back(point.Distance);
        Steps_[0].Elapsed.push_back(point.Time);
      }
    }
    if (ScheduledImage_) {
      // The changes of rate each point sees, as ScheduledDrawdown walks the schedule.
      const model::Schedule& schedule = problem.Schedule;
      Steps_.resize(schedule.size());
      double previous = 0.0;
      for (std::size_t j = 0; j < schedule.size(); ++j) {
        Steps_[j].Change = schedule[j].Rate - previous;
        previous = schedule[j].Rate;
        Steps_[j].Points.reserve(problem.Points.size());
        Steps_[j].R.reserve(problem.Points.size());
        Steps_[j].Elapsed.reserve(problem.Points.size());
      }
      for (std::size_t i = 0; i < problem.Points.size(); ++i) {
        const FitPoint& point = problem.Points[i];
        for (std::size_t j = 0; j < schedule.size(); ++j) {
          if (!(schedule[j].Start < point.Time)) break;
          const double change = Steps_[j].Change;
          if (!(change > 0.0) && !(change < 0.0)) continue;
          Steps_[j].Points.push_back(i);
          Steps_[j].R.push_back(point.Distance);
          Steps_[j].Elapsed.push_back(point.Time - schedule[j].Start);
        }
      }
    }
    std::size_t offset = 0;
    for (Step& step : Steps_) {
      step.Offset = offset;
      offset += step.Points.size();
    }
  }
  // The model drawdowns of the one-pass residuals last evaluated at x, if still kept.
  std::vector<double> KeptModels(const std::vector<double>& x) const {
    const CachedPoint* entry =
        x.size() == Problem_.Slots.size() ? Cache_.Kept(x.data(), x.size()) : nullptr;
    return entry != nullptr && (SingleImage_ || ScheduledImage_) ? entry->Models
                                                                 : std::vector<double>{};
  }
  bool Evaluate(double const* const* x, double* residuals, double** jacobians) const override {
    const std::size_t n = Problem_.Points.size(), p = Problem_.Slots.size();
    if (!Cache_.Find(x[0], p)) {
      CachedPoint& last = Cache_.First();
      last.Residuals.resize(n);
      last.Ok = SingleImage_ || ScheduledImage_ ? ImageResiduals(x[0], last)
                : ScheduledSteps_               ? StepResiduals(x, last)
                                  : ResidualFunctor{&Problem_}(x, last.Residuals.data());
    }
    const CachedPoint& last = Cache_.First();
    if (!last.Ok) return false;
    std::copy(last.Residuals.begin(), last.Residuals.end(), residuals);
    if (jacobians == nullptr || jacobians[0] == nullptr) return true;
    if (SingleImage_ || ScheduledImage_) return ImageJacobian(last, residuals, jacobians[0]);
    const ParamSet params = ParamsAt(Problem_, x[0]);
    for (std::size_t i = 0; i < n; ++i) {
      const FitPoint& point = Problem_.Points[i];
      double* row = jacobians[0] + i * p;
      const double drawdown = point.Drawdown - residuals[i] / point.SqrtWeight;
      const double* steps =
          ScheduledSteps_ ? last.StepDrawdowns.data() + i * Problem_.Schedule.size() : nullptr;
      if (!Gradient(params, point, drawdown, {row, p}, steps)) return false;
      // residual = sqrt(w) (observed - model)
      for (std::size_t k = 0; k < p; ++k) row[k] *= -point.SqrtWeight;
    }
    return true;
  }

 private:
  // The points of one change of rate (of the one rate from time 0 where no schedule).
  struct Step {
    double Change = 1.0;              // of the rate as the schedule writes it
    std::vector<std::size_t> Points;  // the points that see it, in order
    std::vector<double> R, Elapsed;   // their distances and times since the change
    std::size_t Offset = 0;           // of their terms in CachedPoint::Terms
  };

  // Theis and one image, under either well functions, at one rate from time 0 or under
  // a schedule: the residuals as ResidualFunctor forms them (to the last bit), each change
  // of rate formed at its own size (DischRate the change) for all its points at once and
  // summed per point with its sign in the schedule's order, as ScheduledDrawdown sums them;
  // the terms are kept for the Jacobian.
  bool ImageResiduals(const double* x, CachedPoint& at) const {
    const ParamSet params = ParamsAt(Problem_, x);
    const std::size_t n = Problem_.Points.size();
    at.StepParams.assign(Steps_.size(), params);
    at.Terms.resize(Steps_.empty() ? 0 : Steps_.back().Offset + Steps_.back().Points.size());
    bool ok = true;
    if (ScheduledImage_) {
      const double scale = solutions::ScheduleRateScale(params, Problem_.Schedule);
      ok = scale > 0.0;
      for (std::size_t j = 0; j < Steps_.size(); ++j)
        at.StepParams[j][model::slot::DischRate] = std::fabs(Steps_[j].Change) * scale;
    }
    Drawdowns_.assign(n, 0.0);
    for (std::size_t j = 0; j < Steps_.size() && ok; ++j) {
      const Step& step = Steps_[j];
      const std::span<solutions::SingleImagePoint> terms(at.Terms.data() + step.Offset,
                                                         step.Points.size());
      solutions::SingleImageDrawdowns(Problem_.Solution, at.StepParams[j], step.R, step.Elapsed,
                                      terms, Problem_.Functions);
      if (!ScheduledImage_) {
        for (std::size_t m = 0; m < terms.size(); ++m) Drawdowns_[m] = terms[m].Drawdown;
        continue;
      }
      for (std::size_t m = 0; m < terms.size(); ++m) {
        if (step.Change > 0) Drawdowns_[step.Points[m]] += terms[m].Drawdown;
        else Drawdowns_[step.Points[m]] -= terms[m].Drawdown;
      }
    }
    at.Models.resize(n);
    for (std::size_t i = 0; i < n && ok; ++i) {
      const FitPoint& point = Problem_.Points[i];
      double drawdown = Drawdowns_[i];
      if (!std::isfinite(drawdown)) drawdown = std::numeric_limits<double>::quiet_NaN();
      at.Models[i] = drawdown;
      const double residual = point.SqrtWeight * (point.Drawdown - drawdown);
      ok = std::isfinite(residual);
      at.Residuals[i] = residual;
    }
    ++Problem_.Evaluations;
    if (Problem_.Progress != nullptr) (*Problem_.Progress)(Problem_.Evaluations);
    return ok;
  }
  // The closed-form Jacobian from the terms ImageResiduals kept: at one rate, each point's
  // gradient at the drawdown its residual gives, as the solution table's row forms it;
  // under a schedule, the gradient of each change of rate at its own drawdown, added with
  // its sign in the schedule's order, as Gradient adds them.
  bool ImageJacobian(const CachedPoint& at, const double* residuals, double* jacobian) const {
    const std::size_t n = Problem_.Points.size(), p = Problem_.Slots.size();
    if (SingleImage_) {
      Drawdowns_.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        Drawdowns_[i] = Problem_.Points[i].Drawdown - residuals[i] / Problem_.Points[i].SqrtWeight;
      if (!solutions::SingleImageGradients(Problem_.Solution, at.StepParams[0], Steps_[0].R,
                                           at.Terms, Drawdowns_, Problem_.Slots, {jacobian, n * p}))
        return false;
    } else {
      std::fill(jacobian, jacobian + n * p, 0.0);
      for (std::size_t j = 0; j < Steps_.size(); ++j) {
        const Step& step = Steps_[j];
        const std::size_t m = step.Points.size();
        if (m == 0) continue;
        const std::span<const solutions::SingleImagePoint> terms(at.Terms.data() + step.Offset, m);
        Drawdowns_.resize(m);
        for (std::size_t k = 0; k < m; ++k) {
          if (!std::isfinite(terms[k].Drawdown)) return false;
          Drawdowns_[k] = terms[k].Drawdown;
        }
        Parts_.resize(m * p);
        if (!solutions::SingleImageGradients(Problem_.Solution, at.StepParams[j], step.R, terms,
                                             Drawdowns_, Problem_.Slots, Parts_))
          return false;
        for (std::size_t k = 0; k < m; ++k) {
          double* row = jacobian + step.Points[k] * p;
          const double* part = Parts_.data() + k * p;
          for (std::size_t c = 0; c < p; ++c) row[c] += step.Change > 0.0 ? part[c] : -part[c];
        }
      }
    }
    // residual = sqrt(w) (observed - model)
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < p; ++k) jacobian[i * p + k] *= -Problem_.Points[i].SqrtWeight;
    return true;
  }
  // Another solution under a schedule: the residuals of ResidualFunctor, the sum of
  // ScheduledDrawdown written out (no part of these drawdowns is outside the superposition)
  // so that each change's drawdown is kept for the Jacobian, which needs them all again.
  bool StepResiduals(double const* const* x, CachedPoint& at) const {
    const ParamSet params = ParamsAt(Problem_, x[0]);
    const model::Schedule& schedule = Problem_.Schedule;
    const std::size_t steps = schedule.size();
    const double scale = solutions::ScheduleRateScale(params, schedule);
    long images = 0;
    const solutions::ImageProgress count = [&images](int) { images += 500; };
    at.StepDrawdowns.assign(Problem_.Points.size() * steps, 0.0);
    bool ok = true;
    for (std::size_t i = 0; i < Problem_.Points.size() && ok; ++i) {
      const FitPoint& point = Problem_.Points[i];
      double drawdown = std::numeric_limits<double>::quiet_NaN();
      if (scale > 0.0) {
        drawdown = 0.0;
        double previous = 0.0;
        ParamSet changed = params;
        for (std::size_t j = 0; j < steps; ++j) {
          const model::PumpingStep& step = schedule[j];
          if (!(step.Start < point.Time)) break;
          const double change = step.Rate - previous;
          previous = step.Rate;
          if (!(change > 0) && !(change < 0)) continue;
          changed[model::slot::DischRate] = std::fabs(change) * scale;
          const double s = solutions::FitDrawdown(Problem_.Solution, changed, point.Distance,
                                                  point.Time - step.Start, count,
                                                  Problem_.Functions, point.Geometry);
          at.StepDrawdowns[i * steps + j] = s;
          if (change > 0) drawdown += s;
          else drawdown -= s;
        }
        if (!std::isfinite(drawdown)) drawdown = std::numeric_limits<double>::quiet_NaN();
      }
      const double residual = point.SqrtWeight * (point.Drawdown - drawdown);
      ok = std::isfinite(residual) && images <= Problem_.MostImages;
      at.Residuals[i] = residual;
    }
    ++Problem_.Evaluations;
    if (Problem_.Progress != nullptr) (*Problem_.Progress)(Problem_.Evaluations);
    return ok;
  }
  // The table's closed form for the problem's well functions, at one rate from time 0.
  bool RateGradient(const ParamSet& params, double r, double t, double drawdown,
                    std::span<double> row) const {
    const solutions::SolutionEntry* entry = solutions::FindSolution(Problem_.Solution);
    if (Problem_.Functions == model::WellFunctions::Exact && entry != nullptr &&
        entry->ExactGradient != nullptr)
      return entry->ExactGradient(params, r, t, drawdown, Problem_.Slots, row);
    return DrawdownGradient(Problem_.Solution, params, r, t, drawdown, Problem_.Slots, row);
  }
  // Under a schedule the derivatives superpose as the drawdowns do: each change of rate
  // adds its own gradient, at its own rate and elapsed time, with its sign (DischRate,
  // which scales the rates, is never fitted).
  // stepDrawdowns: where not null, the drawdown of each change of rate at the point, as
  // StepResiduals kept it.
  bool Gradient(const ParamSet& params, const FitPoint& point, double drawdown,
                std::span<double> row, const double* stepDrawdowns = nullptr) const {
    if (Problem_.Schedule.empty())
      return RateGradient(params, point.Distance, point.Time, drawdown, row);
    const double scale = solutions::ScheduleRateScale(params, Problem_.Schedule);
    if (!(scale > 0.0)) return false;
    std::fill(row.begin(), row.end(), 0.0);
    std::array<double, model::SlotCount> part{};
    double previous = 0.0;
    for (std::size_t j = 0; j < Problem_.Schedule.size(); ++j) {
      const model::PumpingStep& step = Problem_.Schedule[j];
      if (!(step.Start < point.Time)) break;
      const double change = step.Rate - previous;
      previous = step.Rate;
      if (!(change > 0.0) && !(change < 0.0)) continue;
      ParamSet changed = params;
      changed[model::slot::DischRate] = std::fabs(change) * scale;
      const double elapsed = point.Time - step.Start;
      const double s =
          stepDrawdowns != nullptr
              ? stepDrawdowns[j]
              : solutions::FitDrawdown(Problem_.Solution, changed, point.Distance, elapsed, {},
                                       Problem_.Functions, point.Geometry);
      if (!std::isfinite(s) ||
          !RateGradient(changed, point.Distance, elapsed, s, {part.data(), row.size()}))
        return false;
      for (std::size_t k = 0; k < row.size(); ++k) row[k] += change > 0.0 ? part[k] : -part[k];
    }
    return true;
  }
  const FitProblem& Problem_;
  const bool SingleImage_;     // Theis or one image, at one rate from time 0
  const bool ScheduledImage_;  // Theis or one image, under a schedule
  const bool ScheduledSteps_;  // another solution under a schedule
  std::vector<Step> Steps_;    // where SingleImage_ or ScheduledImage_
  mutable ResidualCache Cache_;
  mutable std::vector<double> Drawdowns_, Parts_;  // scratch
};

// Forward differences as the general solver's own (step max(sqrt(eps), 1e-6 |x_k|), the
// column (f(x + step) - f(x)) / step), but the residuals at x are those just evaluated
// when the solver asks for the Jacobian at the step it accepted: one evaluation fewer
// per Jacobian.
class ForwardDifferenceCost final : public ceres::CostFunction {
 public:
  explicit ForwardDifferenceCost(const FitProblem& problem) : Problem_(problem) {
    set_num_residuals(static_cast<int>(problem.Points.size()));
    mutable_parameter_block_sizes()->push_back(static_cast<int>(problem.Slots.size()));
  }
  bool Evaluate(double const* const* x, double* residuals, double** jacobians) const override {
    const std::size_t n = Problem_.Points.size(), p = Problem_.Slots.size();
    const ResidualFunctor functor{&Problem_};
    if (!Cache_.Find(x[0], p)) {
      Cache_.First().Residuals.resize(n);
      Cache_.First().Ok = functor(x, Cache_.First().Residuals.data());
    }
    const CachedPoint& last = Cache_.First();
    if (!last.Ok) return false;
    std::copy(last.Residuals.begin(), last.Residuals.end(), residuals);
    if (jacobians == nullptr || jacobians[0] == nullptr) return true;
    std::vector<double> moved(x[0], x[0] + p), shifted(n);
    const double* blocks[] = {moved.data()};
    const double minStep = std::sqrt(std::numeric_limits<double>::epsilon());
    for (std::size_t k = 0; k < p; ++k) {
      const double step = std::max(minStep, std::fabs(x[0][k]) * 1e-6);
      moved[k] = x[0][k] + step;
      if (!functor(blocks, shifted.data())) return false;
      moved[k] = x[0][k];
      const double inverse = 1.0 / step;
      for (std::size_t i = 0; i < n; ++i)
        jacobians[0][i * p + k] = (shifted[i] - last.Residuals[i]) * inverse;
    }
    return true;
  }

 private:
  const FitProblem& Problem_;
  mutable ResidualCache Cache_;
};

template <ceres::NumericDiffMethodType Method>
std::unique_ptr<ceres::CostFunction> MakeNumericCost(const FitProblem& problem) {
  auto cost = std::make_unique<ceres::DynamicNumericDiffCostFunction<ResidualFunctor, Method>>(
      new ResidualFunctor{&problem});
  cost->AddParameterBlock(static_cast<int>(problem.Slots.size()));
  cost->SetNumResiduals(static_cast<int>(problem.Points.size()));
  return cost;
}

}  // namespace

double ModelDrawdown(const FitProblem& problem, const model::ParamSet& params,
                     const FitPoint& point, const std::function<void(int)>& images) {
  if (problem.Schedule.empty())
    return solutions::FitDrawdown(problem.Solution, params, point.Distance, point.Time, images,
                                  problem.Functions, point.Geometry);
  return solutions::ScheduledDrawdown(problem.Solution, params, point.Distance, point.Time,
                                      problem.Schedule, images, problem.Functions, true,
                                      point.Geometry);
}

std::vector<double> ReportedDrawdowns(const FitProblem& problem, const model::ParamSet& params) {
  std::vector<double> distances, times, models(problem.Points.size());
  std::vector<model::WellGeometry> geometries;
  for (const FitPoint& point : problem.Points) {
    distances.push_back(point.Distance);
    times.push_back(point.Time);
    geometries.push_back(point.Geometry);
  }
  solutions::ScheduledDrawdowns(problem.Solution, params, distances, times, problem.Schedule,
                                models, problem.Functions, geometries);
  return models;
}

double FromX(const FitProblem& problem, std::size_t k, double x) {
  return problem.LogSpace[k] ? std::exp(x) : x;
}

double ToX(const FitProblem& problem, std::size_t k, double value) {
  return problem.LogSpace[k] ? std::log(value) : value;
}

model::FitRange XBounds(const FitProblem& problem, std::size_t k) {
  const model::FitRange b = FitBounds(problem.Solution, problem.Slots[k]);
  return {ToX(problem, k, b.Lower), ToX(problem, k, b.Upper)};
}

ParamSet ParamsAt(const FitProblem& problem, const double* x) {
  ParamSet params = problem.Base;
  for (std::size_t k = 0; k < problem.Slots.size(); ++k)
    params[problem.Slots[k]] = FromX(problem, k, x[k]);
  return params;
}

bool ClosedFormJacobian(const FitProblem& problem) {
  const solutions::SolutionEntry* entry = solutions::FindSolution(problem.Solution);
  const bool exactOne = problem.Functions == model::WellFunctions::Exact && entry != nullptr &&
                        entry->ExactGradient != nullptr;
  if (!exactOne && !HasClosedFormGradient(problem.Solution)) return false;
  return std::all_of(problem.LogSpace.begin(), problem.LogSpace.end(), [](bool v) { return v; });
}

std::unique_ptr<ceres::CostFunction> MakeCostFunction(const FitProblem& problem,
                                                      ceres::NumericDiffMethodType method) {
  if (ClosedFormJacobian(problem)) return std::make_unique<ClosedFormCost>(problem);
  switch (method) {
    case ceres::CENTRAL: return MakeNumericCost<ceres::CENTRAL>(problem);
    case ceres::RIDDERS: return MakeNumericCost<ceres::RIDDERS>(problem);
    case ceres::FORWARD:
    default: return std::make_unique<ForwardDifferenceCost>(problem);
  }
}

std::vector<double> KeptDrawdowns(const ceres::CostFunction& cost, const std::vector<double>& x) {
  const auto* closedForm = dynamic_cast<const ClosedFormCost*>(&cost);
  return closedForm != nullptr ? closedForm->KeptModels(x) : std::vector<double>{};
}

double SumOfSquares(const ceres::CostFunction& cost, const std::vector<double>& x) {
  std::vector<double> residuals(static_cast<std::size_t>(cost.num_residuals()));
  const double* blocks[] = {x.data()};
  if (!cost.Evaluate(blocks, residuals.data(), nullptr))
    return std::numeric_limits<double>::infinity();
  double ssr = 0.0;
  for (double r : residuals) ssr += r * r;
  return std::isfinite(ssr) ? ssr : std::numeric_limits<double>::infinity();
}

double SumOfSquares(const FitProblem& problem, const std::vector<double>& x) {
  std::vector<double> residuals(problem.Points.size());
  const double* blocks[] = {x.data()};
  // Theis and one image: the residuals of the one-pass form, ResidualFunctor's to the bit.
  const bool ok = solutions::SingleImageSolution(problem.Solution) && !HasRateLoss(problem.Solution)
                      ? ClosedFormCost(problem).Evaluate(blocks, residuals.data(), nullptr)
                      : ResidualFunctor{&problem}(blocks, residuals.data());
  if (!ok) return std::numeric_limits<double>::infinity();
  double ssr = 0.0;
  for (double r : residuals) ssr += r * r;
  return std::isfinite(ssr) ? ssr : std::numeric_limits<double>::infinity();
}

}  // namespace kelmo::fit
