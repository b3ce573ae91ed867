// Cost of reading observations from text: a million-row CSV of elapsed times and
// drawdowns, a million-row logger export with dates and decimal commas, and thinning
// a million observations to the screen's 200.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "observations/TextObservations.h"
#include "observations/Thinning.h"

namespace {

using namespace kelmo::observations;

constexpr int Rows = 1000000;

const std::string& ElapsedCsv() {
  static const std::string text = [] {
    std::string out = "# Q = 788 m3/d\n# r = 30 m\ntime (min),drawdown (m)\n";
    char line[64];
    for (int i = 1; i <= Rows; ++i) {
      std::snprintf(line, sizeof line, "%.4f,%.5f\n", i * 0.01, 0.1 * std::log1p(i * 0.01));
      out += line;
    }
    return out;
  }();
  return text;
}

const std::string& LoggerExport() {
  static const std::string text = [] {
    std::string out = "# start = 01.05.2024 00:00:00\nDate/Time;Water level [m]\n";
    char line[64];
    for (int i = 0; i <= Rows; ++i) {
      const int day = 1 + i / 86400, hour = i / 3600 % 24, minute = i / 60 % 60;
      std::snprintf(line, sizeof line, "%02d.05.2024 %02d:%02d:%02d;%d,%03d\n", day, hour, minute,
                    i % 60, 20 - i / 100000, 999 - i % 1000);
      out += line;
    }
    return out;
  }();
  return text;
}

void BM_ReadElapsedCsv(benchmark::State& state) {
  const auto& text = ElapsedCsv();
  for (auto _ : state) {
    auto read = ReadTextObservations(text);
    benchmark::DoNotOptimize(read);
    if (read.Series.empty() || read.Series[0].Points.size() != Rows) state.SkipWithError("read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadElapsedCsv)->Unit(benchmark::kMillisecond);

void BM_ReadLoggerExport(benchmark::State& state) {
  const auto& text = LoggerExport();
  for (auto _ : state) {
    auto read = ReadTextObservations(text);
    benchmark::DoNotOptimize(read);
    if (read.Series.empty()) state.SkipWithError("read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLoggerExport)->Unit(benchmark::kMillisecond);

void BM_ThinMillion(benchmark::State& state) {
  std::vector<Observation> points;
  for (int i = 1; i <= Rows; ++i) points.push_back({i / 86400.0, 0.001 * i});
  for (auto _ : state) benchmark::DoNotOptimize(Thin(points, 200));
}
BENCHMARK(BM_ThinMillion)->Unit(benchmark::kMillisecond);

}  // namespace
