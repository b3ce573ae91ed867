// Cost of the exact well functions: one 100-point time curve per solution with the default
// parameters (as BM_TimeCurve draws it with the handbook functions), a late strip curve
// that needs the Euler-Maclaurin tail, and one exact leaky call per region of W(u, beta).

#include <benchmark/benchmark.h>

#include <cmath>

#include "solutions/Drawdown.h"
#include "solutions/ExactDrawdowns.h"
#include "special/ExactWellFunctions.h"

namespace {

using namespace kelmo;
using model::SolutionType;
using model::WellFunctions;

constexpr const char* Names[] = {"Theis",           "DischargeBoundary", "RechargeBoundary",
                                 "Semibounded",     "LeakyArtesian",     "StripAquifer",
                                 "SemiboundedStrip"};

// T = 60, S = 0.05, Q = 200, r = 20, LeakCoef 10, BoundDist 100, Width 100, TransB 10,
// t_i = 0.000694444 * 2^((i-1)/4): the handbook curve benchmark's samples.
void BM_ExactTimeCurve(benchmark::State& state) {
  const auto solution = static_cast<SolutionType>(state.range(0));
  const model::ParamSet params = model::DefaultParams;
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = 0.000694444 * std::pow(std::pow(2.0, 0.25), i);
  for (auto _ : state)
    for (double t : times)
      benchmark::DoNotOptimize(
          solutions::ComputeDrawdown(solution, params, 20, t, {}, WellFunctions::Exact));
  state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_ExactTimeCurve)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// A strip curve out to late times: Width 5, S = 1e-4, T = 100, r = 10, t from 0.01 to 1000
// days, where the direct sum would need up to 40,000 images.
void BM_ExactLateStripCurve(benchmark::State& state) {
  model::ParamSet params = model::DefaultParams;
  params[model::slot::Trans] = 100;
  params[model::slot::Storage] = 1e-4;
  params[model::slot::Width] = 5;
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = 0.01 * std::pow(1e5, i / 99.0);
  for (auto _ : state)
    for (double t : times)
      benchmark::DoNotOptimize(
          solutions::ComputeDrawdown(model::StripAquifer, params, 10, t, {}, WellFunctions::Exact));
}
BENCHMARK(BM_ExactLateStripCurve)->Unit(benchmark::kMicrosecond);

// One exact W(u, beta) in each of the handbook's three regions, asked again at the same
// arguments (the pass kept from the call before is found).
void BM_ExactLeakyWellFunction(benchmark::State& state) {
  struct Args {
    double u, beta;
  };
  constexpr Args ByRegion[] = {{2.0, 0.5}, {0.01, 0.5}, {0.05, 0.2}};
  const Args args = ByRegion[state.range(0) - 1];
  double u = args.u;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u);
    benchmark::DoNotOptimize(special::ExactLeakyWellFunction(u, args.beta));
  }
  state.SetLabel(state.range(0) == 1   ? "u >= 1"
                 : state.range(0) == 2 ? "u < beta^2"
                                       : "u >= beta^2");
}
BENCHMARK(BM_ExactLeakyWellFunction)->DenseRange(1, 3);

// The same, at a beta not asked before on every call (one ulp up each time), so that no pass
// kept from an earlier call is found; range(1) = 1 asks dW/dbeta after W at the same point,
// as the fit's standard errors do.
void BM_ExactLeakyWellFunctionNewBeta(benchmark::State& state) {
  struct Args {
    double u, beta;
  };
  constexpr Args ByRegion[] = {{2.0, 0.5}, {0.01, 0.5}, {0.05, 0.2}};
  const Args args = ByRegion[state.range(0) - 1];
  double beta = args.beta;
  for (auto _ : state) {
    beta = std::nextafter(beta, 1e300);
    benchmark::DoNotOptimize(special::ExactLeakyWellFunction(args.u, beta));
    if (state.range(1) == 1)
      benchmark::DoNotOptimize(special::ExactLeakyWellFunctionByBeta(args.u, beta));
  }
  state.SetLabel(state.range(0) == 1   ? "u >= 1"
                 : state.range(0) == 2 ? "u < beta^2"
                                       : "u >= beta^2");
}
BENCHMARK(BM_ExactLeakyWellFunctionNewBeta)->ArgsProduct({{1, 2, 3}, {0, 1}});

// E1 over u from 1e-6 to 50.
void BM_ExactTheisWellFunction(benchmark::State& state) {
  double u[64];
  for (int i = 0; i < 64; ++i) u[i] = 1e-6 * std::pow(50e6, i / 63.0);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(special::ExactTheisWellFunction(u[i]));
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_ExactTheisWellFunction);

}  // namespace
