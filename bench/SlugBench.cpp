// Cost of the slug test: one 100-point H/H0 curve (target 0.5 ms) and its log-derivative,
// without and with a skin zone, and key 8's fit of T and S to a 40-point record of H/H0
// (target 16 ms), alone and with a second record jointly, and the skin row's fit. The test's scale:
// T = 2 m2/day, S = 1e-4, rw = 0.05 m, rc = 0.04 m, t from 1 s to 30 min; skin Kskin/K = 0.2 to 3
// rw. The same for the partially penetrating well (a 2 m screen in a 20 m aquifer): its curve
// and its fit of T and S.

#include <benchmark/benchmark.h>

#include <cmath>

#include "fit/Fit.h"
#include "model/Parameters.h"
#include "model/WellGeometry.h"
#include "solutions/Drawdown.h"
#include "solutions/KgsSlugHead.h"
#include "solutions/OscillatingSlug.h"
#include "solutions/SlugHead.h"

namespace {

using namespace kelmo;
namespace slot = model::slot;

constexpr model::ParamSet Truth = {0, 2, 1e-4, 200, 20, 50, 0.2, 0.05, 0.04, 3};
constexpr double Second = 1.0 / 86400;

template <bool Skin>
void BM_SlugCurve(benchmark::State& state) {
  const solutions::SlugSkin skin =
      Skin ? solutions::SlugSkin{0.2, 1.0, 3.0} : solutions::SlugSkin{};
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state)
    for (const double t : times)
      benchmark::DoNotOptimize(Skin ? solutions::SkinSlugHead(0.05, 0.04, 2.0, 1e-4, t, skin)
                                    : solutions::SlugHead(0.05, 0.04, 2.0, 1e-4, t));
}
BENCHMARK(BM_SlugCurve<false>)->Name("BM_SlugCurve")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlugCurve<true>)->Name("BM_SkinSlugCurve")->Unit(benchmark::kMicrosecond);

void BM_SlugDerivativeCurve(benchmark::State& state) {
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state)
    for (const double t : times)
      benchmark::DoNotOptimize(solutions::SlugLogDerivative(0.05, 0.04, 2.0, 1e-4, t));
}
BENCHMARK(BM_SlugDerivativeCurve)->Unit(benchmark::kMicrosecond);

void BM_SkinSlugDerivativeCurve(benchmark::State& state) {
  const solutions::SlugSkin skin{0.2, 1.0, 3.0};
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state)
    for (const double t : times)
      benchmark::DoNotOptimize(solutions::SkinSlugLogDerivative(0.05, 0.04, 2.0, 1e-4, t, skin));
}
BENCHMARK(BM_SkinSlugDerivativeCurve)->Unit(benchmark::kMicrosecond);

fit::WellObservations Record(int count, double first, double last) {
  fit::WellObservations well{20, {}};
  for (int i = 0; i < count; ++i) {
    const double t = first * std::pow(last / first, i / (count - 1.0));
    well.Points.push_back({t, solutions::ComputeDrawdown(model::SlugTest, Truth, 20, t)});
  }
  return well;
}

// The fit from a start 1.6 times off in T and S, rw and rc held as the row holds them.
void BM_SlugFit(benchmark::State& state) {
  fit::FitRequest request{model::SlugTest, Truth, {}, {Record(40, Second, 1800 * Second)}};
  if (state.range(0) == 2) request.Wells.push_back(Record(20, 2 * Second, 600 * Second));
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  request.Held[slot::Trans] = request.Held[slot::Storage] = false;
  request.Start[slot::Trans] = Truth[slot::Trans] * 1.6;
  request.Start[slot::Storage] = Truth[slot::Storage] / 1.6;
  for (auto _ : state) benchmark::DoNotOptimize(fit::FitParameters(request));
  state.SetLabel(state.range(0) == 2 ? "two records" : "one record");
}
BENCHMARK(BM_SlugFit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The skin row's fit of T and Kskin/K to 40 readings, S and the radii held.
void BM_SkinSlugFit(benchmark::State& state) {
  fit::WellObservations well{20, {}};
  for (int i = 0; i < 40; ++i) {
    const double t = Second * std::pow(1800.0, i / 39.0);
    well.Points.push_back({t, solutions::ComputeDrawdown(model::SkinSlugTest, Truth, 20, t)});
  }
  fit::FitRequest request{model::SkinSlugTest, Truth, {}, {well}};
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  request.Held[slot::Trans] = request.Held[slot::LeakCoef] = false;
  request.Start[slot::Trans] = Truth[slot::Trans] * 1.6;
  request.Start[slot::LeakCoef] = Truth[slot::LeakCoef] / 1.6;
  for (auto _ : state) benchmark::DoNotOptimize(fit::FitParameters(request));
}
BENCHMARK(BM_SkinSlugFit)->Unit(benchmark::kMillisecond);

// The partially penetrating well (Hyder et al. 1994) at the same scale: a 2 m screen from 2 m
// below the top of a 20 m aquifer, Kz/Kr 0.1, without and with the skin above.
solutions::KgsSlugWell KgsWell(bool skin) {
  solutions::KgsSlugWell w;
  w.ScreenRadius = 0.05;
  w.CasingRadius = 0.04;
  w.T = 2.0;
  w.S = 1e-4;
  if (skin) w.Skin = {0.2, 1.0, 3.0};
  w.Screen = {2.0, 4.0};
  w.Thickness = 20.0;
  w.Anisotropy = 0.1;
  return w;
}

template <bool Skin>
void BM_KgsSlugCurve(benchmark::State& state) {
  const solutions::KgsSlugWell w = KgsWell(Skin);
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state)
    for (const double t : times) benchmark::DoNotOptimize(solutions::KgsSlugHead(w, t));
}
BENCHMARK(BM_KgsSlugCurve<false>)->Name("BM_KgsSlugCurve")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KgsSlugCurve<true>)->Name("BM_KgsSkinSlugCurve")->Unit(benchmark::kMillisecond);

// The same curves for a well not seen before: the anisotropy moved by 1e-12 each time, so
// that nothing kept from the last curve serves (a curve redrawn after a change of geometry
// or skin).
template <bool Skin>
void BM_KgsSlugCurveNewWell(benchmark::State& state) {
  solutions::KgsSlugWell w = KgsWell(Skin);
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state) {
    w.Anisotropy *= 1 + 1e-12;
    for (const double t : times) benchmark::DoNotOptimize(solutions::KgsSlugHead(w, t));
  }
}
BENCHMARK(BM_KgsSlugCurveNewWell<false>)
    ->Name("BM_KgsSlugCurveNewWell")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KgsSlugCurveNewWell<true>)
    ->Name("BM_KgsSkinSlugCurveNewWell")
    ->Unit(benchmark::kMillisecond);

// The skin curve after an arrow key moves the skin's conductivity ratio (here by 1e-12 each
// time): the geometry is kept, the skin is new.
void BM_KgsSkinSlugCurveNewSkin(benchmark::State& state) {
  solutions::KgsSlugWell w = KgsWell(true);
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = Second * std::pow(1800.0, i / 99.0);
  for (auto _ : state) {
    w.Skin.ConductivityRatio *= 1 + 1e-12;
    for (const double t : times) benchmark::DoNotOptimize(solutions::KgsSlugHead(w, t));
  }
}
BENCHMARK(BM_KgsSkinSlugCurveNewSkin)->Unit(benchmark::kMillisecond);

// The partially penetrating well's fit of T and S to 40 readings (the skin, the radii and
// the screen held), from a start 1.6 times off.
model::WellGeometry KgsBenchWell() {
  model::WellGeometry geometry;
  geometry.Well = {2.0, 4.0};
  geometry.Thickness = 20.0;
  geometry.Anisotropy = 0.1;
  return geometry;
}

fit::FitRequest KgsFitRequest(const model::WellGeometry& geometry) {
  fit::WellObservations well{20, {}};
  for (int i = 0; i < 40; ++i) {
    const double t = Second * std::pow(1800.0, i / 39.0);
    well.Points.push_back(
        {t, solutions::ComputeDrawdown(model::KgsSlugTest, Truth, 20, t, {},
                                       model::WellFunctions::Specified, geometry)});
  }
  well.Geometry = geometry;
  fit::FitRequest request{model::KgsSlugTest, Truth, {}, {well}};
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  request.Held[slot::Trans] = request.Held[slot::Storage] = false;
  request.Start[slot::Trans] = Truth[slot::Trans] * 1.6;
  request.Start[slot::Storage] = Truth[slot::Storage] / 1.6;
  return request;
}

void BM_KgsSlugFit(benchmark::State& state) {
  const fit::FitRequest request = KgsFitRequest(KgsBenchWell());
  for (auto _ : state) benchmark::DoNotOptimize(fit::FitParameters(request));
}
BENCHMARK(BM_KgsSlugFit)->Unit(benchmark::kMillisecond);
// The same fit for a well not seen before (its anisotropy moved by 1e-12 each time).
void BM_KgsSlugFitNewWell(benchmark::State& state) {
  model::WellGeometry geometry = KgsBenchWell();
  fit::FitRequest request = KgsFitRequest(geometry);
  for (auto _ : state) {
    geometry.Anisotropy *= 1 + 1e-12;
    request.Wells[0].Geometry = geometry;
    benchmark::DoNotOptimize(fit::FitParameters(request));
  }
}
BENCHMARK(BM_KgsSlugFitNewWell)->Unit(benchmark::kMillisecond);
// The oscillating row (high-K Hvorslev, closed form): a 100-point curve and its
// log-derivative over 20 s of an under-damped record (K 1000 m/day over a 1.5 m screen, Le
// 4 m, rw = rc = 0.05 m), and the fit of T and Le to 60 readings every 0.22 s from a start
// 1.6 times off in T and 1.3 in Le.
constexpr model::ParamSet HighK = {0, 1500, 1e-4, 200, 20, 50, 4.0, 0.05, 0.05, 1.5};

void BM_OscillatingSlugCurve(benchmark::State& state) {
  const solutions::HighConductivitySlug well{1500, 4.0, 0.05, 0.05, 1.5};
  double times[100];
  for (int i = 0; i < 100; ++i) times[i] = 20 * Second * (i + 1) / 100.0;
  for (auto _ : state)
    for (const double t : times)
      benchmark::DoNotOptimize(state.range(0) == 0
                                   ? solutions::OscillatingSlugHead(well, t)
                                   : solutions::OscillatingSlugLogDerivative(well, t));
  state.SetLabel(state.range(0) == 0 ? "H/H0" : "log-derivative");
}
BENCHMARK(BM_OscillatingSlugCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OscillatingSlugFit(benchmark::State& state) {
  fit::WellObservations well{20, {}};
  for (int i = 1; i <= 60; ++i) {
    const double t = 2.5e-6 * i;
    well.Points.push_back(
        {t, solutions::ComputeDrawdown(model::OscillatingSlugTest, HighK, 20, t)});
  }
  fit::FitRequest request{model::OscillatingSlugTest, HighK, {}, {well}};
  for (int s = 1; s < 10; ++s) request.Held[s] = true;
  request.Held[slot::Trans] = request.Held[slot::LeakCoef] = false;
  request.Start[slot::Trans] = HighK[slot::Trans] * 1.6;
  request.Start[slot::LeakCoef] = HighK[slot::LeakCoef] / 1.3;
  for (auto _ : state) benchmark::DoNotOptimize(fit::FitParameters(request));
}
BENCHMARK(BM_OscillatingSlugFit)->Unit(benchmark::kMillisecond);

}  // namespace
