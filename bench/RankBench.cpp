// Cost of key M's ranking: the seven solutions fitted from two starts each to a record
// of 40 points made by each solution in turn (errors of 1 % of the largest drawdown),
// the values shown a factor of 2 away in T and S.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fit/ModelRanking.h"
#include "solutions/Drawdown.h"

namespace {

using namespace kelmo;
namespace slot = model::slot;

constexpr model::ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 2000};

constexpr const char* Names[] = {"Theis",           "DischargeBoundary", "RechargeBoundary",
                                 "Semibounded",     "LeakyArtesian",     "StripAquifer",
                                 "SemiboundedStrip"};

fit::WellObservations Record(model::SolutionType solution) {
  std::mt19937_64 engine(11);
  std::normal_distribution<double> noise(0.0, 1.0);
  fit::WellObservations well{20.0, {}};
  double largest = 0.0;
  for (int i = 0; i < 40; ++i) {
    const double t = 1e-3 * std::pow(1e4, i / 39.0);
    well.Points.push_back({t, solutions::ComputeDrawdown(solution, Truth, well.Distance, t)});
    largest = std::max(largest, well.Points.back().Drawdown);
  }
  for (model::Observation& p : well.Points) p.Drawdown += 0.01 * largest * noise(engine);
  return well;
}

void BM_RankSevenSolutions40Points(benchmark::State& state) {
  const auto truth = static_cast<model::SolutionType>(state.range(0));
  model::ParamSet shown = Truth;
  shown[slot::Trans] *= 2.0;
  shown[slot::Storage] /= 2.0;
  const fit::RankRequest request{shown, {}, {Record(truth)}};
  const std::vector<model::SolutionType> all = fit::RankableSolutions();
  std::vector<fit::RankedFit> ranked;
  for (auto _ : state) {
    ranked = fit::RankModels(request, all);
    benchmark::DoNotOptimize(ranked.data());
  }
  // 1 when the solution that made the record ranks first.
  state.counters["truth_first"] = !ranked.empty() && ranked[0].Solution == truth ? 1.0 : 0.0;
  state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_RankSevenSolutions40Points)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
