// Cost of the log-derivative: the smoothed data derivative of 200 observations, and the model
// derivative of a 100-point time curve per solution with the default parameters.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fit/LogDerivative.h"

namespace {

using namespace kelmo;

// 200 Theis-like observations, 20 per cycle over ten cycles from 1e-3 days, with a
// deterministic ripple standing in for noise.
void BM_DataLogDerivative(benchmark::State& state) {
  std::vector<fit::Observation> points;
  for (int i = 0; i < 200; ++i) {
    const double t = 1e-3 * std::pow(10.0, i / 20.0);
    points.push_back({t, 0.8 * std::log(t / 1e-4) + 0.01 * std::sin(7.0 * i)});
  }
  for (auto _ : state) benchmark::DoNotOptimize(fit::DataLogDerivative(points, 0.2));
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DataLogDerivative)->Unit(benchmark::kMicrosecond);

// 100 points of a time curve with the default parameters: T = 60, S = 0.05, Q = 200, r = 20,
// LeakCoef 10, BoundDist 100, Width 100, TransB 10, t_i = 0.000694444 * 2^((i-1)/4).
void BM_ModelLogDerivative(benchmark::State& state) {
  const auto solution = static_cast<model::SolutionType>(state.range(0));
  model::ParamSet p{};
  p[model::slot::Trans] = 60;
  p[model::slot::Storage] = 0.05;
  p[model::slot::DischRate] = 200;
  p[model::slot::PiezDist] = 20;
  p[model::slot::LeakCoef] = 10;
  p[model::slot::BoundDist] = 100;
  p[model::slot::Width] = 100;
  p[model::slot::TransB] = 10;
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = 0.000694444 * std::pow(std::pow(2.0, 0.25), i);
  for (auto _ : state) {
    for (double t : times) benchmark::DoNotOptimize(fit::ModelLogDerivative(solution, p, 20, t));
  }
  static const char* const Names[] = {"Theis",           "DischargeBoundary", "RechargeBoundary",
                                      "Semibounded",     "LeakyArtesian",     "StripAquifer",
                                      "SemiboundedStrip"};
  state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_ModelLogDerivative)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
