// Fuzzes the reader of one observation file with its settings: the bytes up to the first
// NUL are the lines of KelmoIn.txt after line 16, those after it the file "obs.txt" they
// may have a section for. The settings must win where they say they do, and the result
// keep the readers' promises: short messages, few of them, finite points in time order,
// at most a screen of them per series.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/Settings.h"
#include "observations/ObservationFile.h"
#include "observations/TextObservations.h"
#include "observations/Thinning.h"

namespace {

using namespace kelmo::observations;

// Of each kind of repeated note 20 lines and a count, the rows' five and a count, and the
// few notes a file gives once: far fewer than this.
constexpr std::size_t MostMessages = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto nul = input.find('\0');
  const std::string_view settingsText = input.substr(0, nul);
  const std::string_view bytes =
      nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const FileSettings settings = kelmo::control::ParseSettings(settingsText, 17).For("obs.txt");
  const ObservationFile file = ReadObservationFile(bytes, settings);

  if ((file.Form == FileForm::Text) != LooksLikeText(bytes)) std::abort();
  if (file.Messages.size() > MostMessages) std::abort();
  for (const auto& message : file.Messages)
    if (message.size() >= 78) std::abort();
  if (file.Failure && (file.Failure->size() >= 78 || !file.Series.empty())) std::abort();
  if (!file.Failure && file.Series.empty()) std::abort();
  if (file.Series.size() > 8) std::abort();

  for (const auto& series : file.Series) {
    if (series.Points.size() > ShownObservations) std::abort();
    if (series.Distance && std::isnan(*series.Distance)) std::abort();
    if (file.Form != FileForm::Text) continue;
    double previous = -INFINITY;
    for (const auto& point : series.Points) {
      if (!std::isfinite(point.Time) || !std::isfinite(point.Drawdown) || point.Time <= 0 ||
          point.Time < previous)
        std::abort();
      previous = point.Time;
    }
  }
  // A file of one series takes the settings' r and name.
  if (file.Series.size() == 1) {
    const ObservationSeries& series = file.Series.front();
    if (settings.Distance && series.Distance != settings.Distance) std::abort();
    if (settings.Name && series.Name != *settings.Name) std::abort();
  }
  return 0;
}
