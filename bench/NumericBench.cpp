// Cost of the numerical core: the well functions per call, one 100-point time curve per
// solution with the default parameters, and the two long strip series.

#include <benchmark/benchmark.h>

#include <cmath>

#include "leaky/LeakyWellFunction.h"
#include "solutions/Drawdown.h"
#include "solutions/StripDrawdown.h"
#include "special/TheisWellFunction.h"

namespace {

using namespace kelmo;
using model::SolutionType;

// W(u) over both forms, u from 1e-6 to 50.
void BM_TheisWellFunction(benchmark::State& state) {
  double u[64];
  for (int i = 0; i < 64; ++i) u[i] = 1e-6 * std::pow(50e6, i / 63.0);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(special::TheisWellFunction(u[i]));
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_TheisWellFunction);

// One representative argument pair per method of W(u, beta).
void BM_LeakyWellFunction(benchmark::State& state) {
  struct Args {
    double u, beta;
  };
  constexpr Args ByMethod[] = {{2.0, 0.5}, {0.01, 0.5}, {0.05, 0.2}};
  const Args args = ByMethod[state.range(0) - 1];
  double u = args.u;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u);
    benchmark::DoNotOptimize(leaky::LeakyWellFunction(u, args.beta));
  }
  state.SetLabel(state.range(0) == 1   ? "Quadrature"
                 : state.range(0) == 2 ? "ComplementQuadrature"
                                       : "Series");
}
BENCHMARK(BM_LeakyWellFunction)->DenseRange(1, 3);

// 100 points of a time curve with the default parameters: T = 60, S = 0.05, Q = 200, r = 20,
// LeakCoef 10, BoundDist 100, Width 100, TransB 10, t_i = 0.000694444 * 2^((i-1)/4).
void BM_TimeCurve(benchmark::State& state) {
  const auto solution = static_cast<SolutionType>(state.range(0));
  const model::ParamSet params = model::DefaultParams;
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = 0.000694444 * std::pow(std::pow(2.0, 0.25), i);
  for (auto _ : state) {
    for (double t : times) {
      benchmark::DoNotOptimize(solutions::ComputeDrawdown(solution, params, 20, t));
    }
  }
  static const char* const Names[] = {"Theis",           "DischargeBoundary", "RechargeBoundary",
                                      "Semibounded",     "LeakyArtesian",     "StripAquifer",
                                      "SemiboundedStrip"};
  state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_TimeCurve)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// The long strip series (r = 10, T = 100, Q = 1000): S = 0 (about 10,000 images, t = 1,
// Width 100) and t = 100 with Width 5 (S = 1e-4, about 2,700 images).
void BM_StripSeries(benchmark::State& state) {
  const bool still = state.range(0) == 0;
  const double S = still ? 0.0 : 0.0001, t = still ? 1.0 : 100.0, width = still ? 100.0 : 5.0;
  int images = 0;
  for (auto _ : state) {
    const auto series =
        solutions::StripImageSum(10, S, 100, t, 1000, width, 0, model::StripAquifer, [](int) {});
    images = series.Images;
    benchmark::DoNotOptimize(series.Sum);
  }
  state.counters["images"] = images;
  state.SetLabel(still ? "S = 0" : "t = 100, Width = 5");
}
BENCHMARK(BM_StripSeries)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
