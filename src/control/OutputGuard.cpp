#include "control/OutputGuard.h"

#include <algorithm>
#include <filesystem>

#include "control/Wells.h"

namespace kelmo::control {

bool SameFileName(std::string_view a, std::string_view b) {
  const auto normal = [](std::string_view name) {
    return std::filesystem::path(name).lexically_normal();
  };
  return !a.empty() && !b.empty() && normal(a) == normal(b);
}

bool OutputGuard::ReplaceFile(const std::string& name, std::string_view bytes) {
  const bool observed = std::any_of(Observations_.begin(), Observations_.end(),
                                    [&](const std::string& o) { return SameFileName(o, name); });
  if (!observed) return Files_.ReplaceFile(name, bytes);
  Kept_.push_back(name);
  return true;
}

OutputGuard GuardObservations(platform::FileSystem& files, const ModelState& state) {
  return OutputGuard(files, ObservationFileNames(state.DisplayFileName));
}

void ReportKeptOutputs(const OutputGuard& guard, std::vector<display::BandLine>& lines) {
  if (guard.Kept().empty()) return;
  const auto kept = [&](std::string_view name) {
    return std::find(guard.Kept().begin(), guard.Kept().end(), name) != guard.Kept().end();
  };
  std::vector<display::BandLine> out;
  for (const display::BandLine& line : lines) {
    std::string_view prefix;
    for (const std::string_view p :
         {std::string_view("Figures written: "), std::string_view("Wrote ")})
      if (line.Text.rfind(p, 0) == 0) prefix = p;
    if (prefix.empty()) {
      out.push_back(line);
      continue;
    }
    std::string names;
    std::string_view rest = std::string_view(line.Text).substr(prefix.size());
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      const std::string_view name = rest.substr(0, comma);
      if (!kept(name)) names += (names.empty() ? "" : ", ") + std::string(name);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    if (!names.empty()) out.push_back({std::string(prefix) + names, line.Colour});
  }
  for (const std::string& name : guard.Kept())
    out.push_back(
        {name + " not written: it is an observation file of line 16", display::colour::LightRed});
  lines = std::move(out);
}

}  // namespace kelmo::control
