// Fuzzes the observation readers: any bytes as an observation file, read by the text
// reader alone and by the one reader of every form, with and without settings. Every
// message must fit a screen line, every point be finite and every series fit the screen.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "observations/ObservationFile.h"
#include "observations/TextObservations.h"
#include "observations/Thinning.h"

namespace {

using namespace kelmo::observations;

// Of each kind of repeated note 20 lines and a count, the rows' five and a count, and the
// few notes a file gives once: far fewer than this, whatever the file.
constexpr std::size_t MostMessages = 400;

void CheckMessages(const std::vector<std::string>& messages,
                   const std::optional<std::string>& failure, bool anySeries) {
  if (messages.size() > MostMessages) std::abort();
  for (const auto& message : messages)
    if (message.size() >= 78) std::abort();
  if (failure && (failure->size() >= 78 || anySeries)) std::abort();
}

void CheckSeries(const ObservationSeries& series) {
  double previous = -INFINITY;
  for (const auto& point : series.Points) {
    if (!std::isfinite(point.Time) || !std::isfinite(point.Drawdown) || point.Time <= 0 ||
        point.Time < previous)
      std::abort();
    previous = point.Time;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool text = LooksLikeText(bytes);
  const auto read = ReadTextObservations(bytes);
  CheckMessages(read.Messages, read.Failure, !read.Series.empty());
  for (const auto& series : read.Series) {
    CheckSeries(series);
    if (Thin(series.Points).size() > ShownObservations) std::abort();
  }

  FileSettings settings;
  std::string why;
  SetFileSetting(settings, "time unit", "min", why);
  SetFileSetting(settings, "values", "head", why);
  SetFileSetting(settings, "r", "30 ft", why);
  for (const FileSettings& with : {FileSettings{}, settings}) {
    const ObservationFile file = ReadObservationFile(bytes, with);
    if ((file.Form == FileForm::Text) != text) std::abort();
    CheckMessages(file.Messages, file.Failure, !file.Series.empty());
    for (const auto& series : file.Series) {
      if (series.Points.size() > ShownObservations) std::abort();
      if (text) CheckSeries(series);
    }
  }
  return 0;
}
