// When the fit runs the solver again: only on evidence that a run stopped short of the
// minimum. Noisy records that the first run fits take that one run; a run that stalls on
// a flat part of the surface or in a side minimum, at a misfit far above the scatter of
// the data, is followed by restarts that reach the fit.

#include "fit/FitRestarts.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/BoundedLevenbergMarquardt.h"
#include "fit/Fit.h"
#include "fit/FitCosts.h"
#include "fit/StartEstimate.h"
#include "fit/SyntheticData.h"
#include "solutions/Superposition.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;
using model::ParamSet;
using test::SyntheticWell;
using test::WithNoise;

constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};

ParamSet Away(model::SolutionType solution, double factor) {
  ParamSet start = Truth;
  bool up = true;
  for (int s = 0; s < 10; ++s) {
    if (!FittableParam(solution, s)) continue;
    start[s] = up ? Truth[s] * factor : Truth[s] / factor;
    up = !up;
  }
  return start;
}

// The problem FitParameters hands the search, every slot free that the solution fits.
struct Search {
  FitProblem Problem;
  std::vector<double> StartX;
};
Search SearchFor(model::SolutionType solution, const ParamSet& start,
                 const std::vector<WellObservations>& wells) {
  Search search{{solution, start, {}, {}, {}}, {}};
  for (int s = 0; s < 10; ++s) {
    if (!FittableParam(solution, s)) continue;
    search.Problem.Slots.push_back(s);
    search.Problem.LogSpace.push_back(FittedInLogSpace(solution, s));
  }
  for (const WellObservations& well : wells)
    for (const Observation& p : well.Points)
      search.Problem.Points.push_back({well.Distance, p.Time, p.Drawdown});
  for (std::size_t k = 0; k < search.Problem.Slots.size(); ++k)
    search.StartX.push_back(ToX(search.Problem, k, start[search.Problem.Slots[k]]));
  return search;
}

// 10 mm of noise on drawdowns of up to about 1.5 m: the first run ends at the fit, its
// misfit is the scatter of the data, and no restart follows. (Before, every run that
// did not fit to 1e-3 of the drawdowns was followed by restarts.)
TEST(FitRestarts, ANoisyRecordThatTheFirstRunFitsTakesOneRun) {
  const model::SolutionType Solutions[] = {model::Theis, model::DischargeBoundary,
                                           model::RechargeBoundary, model::Semibounded,
                                           model::LeakyArtesian};
  for (const auto solution : Solutions)
    for (std::uint64_t seed : {3u, 4u, 5u}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(solution) << ", seed " << seed);
      const std::vector<WellObservations> wells = {
          WithNoise(SyntheticWell(solution, Truth, 20.0, 35), 0.01, seed)};
      const Search search = SearchFor(solution, Away(solution, 1.3), wells);
      const SearchResult result = SearchMinimum(search.Problem, wells, search.StartX);
      EXPECT_EQ(result.Runs, 1);
      EXPECT_FALSE(result.StoppedAtBudget);
    }
}

// Every u far above 1 at the start: the model is zero and its gradient with it, so a run
// from there could not move. The straight line of the record matches better, and the
// one run begins there.
TEST(FitRestarts, AStartWhereTheModelIsFlatGivesWayToTheStraightLine) {
  ParamSet flat = Truth;
  flat[slot::Trans] = 0.01;
  flat[slot::Storage] = 0.5;
  const WellObservations well = WithNoise(SyntheticWell(model::Theis, Truth, 20.0, 35), 0.01, 7);
  const Search search = SearchFor(model::Theis, flat, {well});
  EXPECT_EQ(SearchMinimum(search.Problem, {well}, search.StartX).Runs, 1);
  const FitResult result = FitParameters({model::Theis, flat, {}, {well}});
  ASSERT_TRUE(result.Ok) << result.Message;
  for (int s : {slot::Trans, slot::Storage}) {
    ASSERT_TRUE(result.StdError[s].has_value());
    EXPECT_LT(std::fabs(result.Params[s] - Truth[s]), 3.0 * *result.StdError[s]);
  }
}

// Evidence of a stalled run: a semibounded aquifer from a start five times off (T and
// BoundDist a fifth of the truth, S and TransB five times it) and a strip from one ten
// times off, whose first runs (from the start or the straight line, whichever matches
// better) stop in side minima with misfits several times the scatter of the data. The
// restarts reach the fit.
TEST(FitRestarts, ARunThatStallsAboveTheScatterOfTheDataIsFollowedByRestarts) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    ParamSet Start;
    double Sigma;
  };
  const Case Cases[] = {
      {"semibounded, a fifth, noise-free", model::Semibounded, Away(model::Semibounded, 0.2), 0.0},
      {"semibounded, a fifth, noisy", model::Semibounded, Away(model::Semibounded, 0.2), 0.01},
      {"strip, ten times off, noise-free", model::StripAquifer, Away(model::StripAquifer, 10.0),
       0.0},
      {"strip, ten times off, noisy", model::StripAquifer, Away(model::StripAquifer, 10.0), 0.01},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    WellObservations well = SyntheticWell(c.Solution, Truth, 20.0, 35);
    if (c.Sigma > 0.0) well = WithNoise(well, c.Sigma, 7);
    const Search search = SearchFor(c.Solution, c.Start, {well});
    const SearchResult searched = SearchMinimum(search.Problem, {well}, search.StartX);
    EXPECT_GT(searched.Runs, 1);
    const FitResult result = FitParameters({c.Solution, c.Start, {}, {well}});
    ASSERT_TRUE(result.Ok) << result.Message;
    for (int s = 0; s < 10; ++s) {
      if (!result.Free[s]) continue;
      SCOPED_TRACE(std::string(model::ParamLabel[s]));
      if (c.Sigma == 0.0) {
        EXPECT_NEAR(result.Params[s], Truth[s], 1e-6 * Truth[s]);
        continue;
      }
      ASSERT_TRUE(result.StdError[s].has_value());
      EXPECT_LT(std::fabs(result.Params[s] - Truth[s]), 3.0 * *result.StdError[s]);
    }
  }
}

// The small search from a far start, whose first Gauss-Newton step overshoots: the cost
// function records every point it is asked for. The steps that a large radius hardly
// shortens are refused without being tried again one by one, and the search still
// ends at the truth of noise-free data.
class RecordingCost final : public ceres::CostFunction {
 public:
  explicit RecordingCost(const ceres::CostFunction& inner) : Inner_(inner) {
    set_num_residuals(inner.num_residuals());
    *mutable_parameter_block_sizes() = inner.parameter_block_sizes();
  }
  bool Evaluate(double const* const* x, double* residuals, double** jacobians) const override {
    WithJacobian.push_back(jacobians != nullptr);
    return Inner_.Evaluate(x, residuals, jacobians);
  }
  mutable std::vector<bool> WithJacobian;  // per evaluation, in order

 private:
  const ceres::CostFunction& Inner_;
};

TEST(BoundedSearch, StepsThatTheRadiusHardlyShortensAreRefusedUntried) {
  // T and S from the straight line of the whole record, the boundary and T2 a factor of
  // 3 away: the start the fit's first run takes.
  const WellObservations well = SyntheticWell(model::Semibounded, Truth, 20.0, 35);
  const std::optional<StraightLineEstimate> line =
      EstimateStraightLine(well.Points, well.Distance, Truth[slot::DischRate]);
  ASSERT_TRUE(line);
  ParamSet start = Away(model::Semibounded, 3.0);
  start[slot::Trans] = line->Trans;
  start[slot::Storage] = line->Storage;
  const Search search = SearchFor(model::Semibounded, start, {well});
  const std::unique_ptr<ceres::CostFunction> inner =
      MakeCostFunction(search.Problem, ceres::FORWARD);
  const RecordingCost cost(*inner);
  std::vector<double> x = search.StartX, lower, upper;
  for (std::size_t k = 0; k < x.size(); ++k) {
    lower.push_back(XBounds(search.Problem, k).Lower);
    upper.push_back(XBounds(search.Problem, k).Upper);
  }
  const BoundedSearchSummary summary =
      MinimizeInBox(cost, x, lower, upper, BoundedSearchOptions{}, {});
  EXPECT_FALSE(summary.Unfinished || summary.Failed);
  const ParamSet fitted = ParamsAt(search.Problem, x.data());
  for (int s : search.Problem.Slots) EXPECT_NEAR(fitted[s], Truth[s], 1e-6 * Truth[s]) << s;
  // Trials refused at the start before the first step is taken: the Gauss-Newton step
  // alone. The steps of the radius halved, quartered and divided by eight lie along it,
  // where the cost along it (its parabola through the cost and slope at the start and
  // the cost of its trial) only rises, and are passed over; the next, at 1/1024 of the first
  // radius, is taken. (Each is tried where every radius is: four refused trials.)
  ASSERT_GE(cost.WithJacobian.size(), 2u);
  std::size_t refused = 0;
  while (refused + 2 < cost.WithJacobian.size() && !cost.WithJacobian[refused + 2]) ++refused;
  EXPECT_EQ(refused, 1u);
}

// From the minimum of a noisy record the model sees nothing to gain: the search ends on
// the residuals and Jacobian there, without a trial.
TEST(BoundedSearch, AtTheMinimumNoTrialIsEvaluated) {
  const WellObservations well =
      WithNoise(SyntheticWell(model::DischargeBoundary, Truth, 20.0, 35), 0.01, 3);
  const Search search = SearchFor(model::DischargeBoundary, Truth, {well});
  std::vector<double> x = search.StartX, lower, upper;
  for (std::size_t k = 0; k < x.size(); ++k) {
    lower.push_back(XBounds(search.Problem, k).Lower);
    upper.push_back(XBounds(search.Problem, k).Upper);
  }
  const std::unique_ptr<ceres::CostFunction> first =
      MakeCostFunction(search.Problem, ceres::FORWARD);
  const BoundedSearchSummary found =
      MinimizeInBox(*first, x, lower, upper, BoundedSearchOptions{}, {});
  ASSERT_FALSE(found.Unfinished || found.Failed);
  const std::unique_ptr<ceres::CostFunction> inner =
      MakeCostFunction(search.Problem, ceres::FORWARD);
  const RecordingCost cost(*inner);
  const std::vector<double> minimum = x;
  const BoundedSearchSummary again =
      MinimizeInBox(cost, x, lower, upper, BoundedSearchOptions{}, {});
  EXPECT_EQ(x, minimum);
  EXPECT_EQ(again.Cost, found.Cost);
  EXPECT_EQ(cost.WithJacobian, std::vector<bool>{true});
}

// Theis and the one-image solutions, at one rate and under a pumping and recovery
// schedule: the search hands back the model drawdowns its cost kept at the point it
// left, the values ReportedDrawdowns forms there to the last bit.
TEST(FitRestarts, TheModelKeptAtTheSearchsPointIsTheReportedOne) {
  const model::Schedule recovery = {{0.0, 200.0}, {0.5, 0.0}};
  for (const model::Schedule& schedule : {model::Schedule{}, recovery})
    for (const model::SolutionType solution :
         {model::Theis, model::DischargeBoundary, model::RechargeBoundary, model::Semibounded}) {
      SCOPED_TRACE(testing::Message() << solution << (schedule.empty() ? "" : ", recovery"));
      WellObservations well = SyntheticWell(solution, Truth, 20.0, 35);
      for (Observation& point : well.Points)
        point.Drawdown =
            solutions::ScheduledDrawdown(solution, Truth, well.Distance, point.Time, schedule);
      well = WithNoise(well, 0.01, 5);
      Search search = SearchFor(solution, Away(solution, 1.5), {well});
      search.Problem.Schedule = schedule;
      const SearchResult result = SearchMinimum(search.Problem, {well}, search.StartX);
      ASSERT_EQ(result.Models.size(), search.Problem.Points.size());
      EXPECT_EQ(result.Models,
                ReportedDrawdowns(search.Problem, ParamsAt(search.Problem, result.X.data())));
    }
}

}  // namespace
}  // namespace kelmo::fit
