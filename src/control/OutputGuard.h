#pragma once
// Output files never take the place of an observation file: line 16 may name a file that
// has an output's name (a KelmoOut.csv kept as data, a curve file read back), and key 7
// or key 0 would replace the data by the model. The guard stands between the writers
// and the file system for one key: it leaves such a name alone, says it wrote it so that
// the other outputs are still written, and keeps the names for the band.

#include <string>
#include <string_view>
#include <vector>

#include "control/ModelState.h"
#include "display/Band.h"
#include "platform/Files.h"

namespace kelmo::control {

// Whether two names given relative to the current folder name the same file as written
// ("obs/../KelmoOut.csv" and "./KelmoOut.csv" are "KelmoOut.csv").
bool SameFileName(std::string_view a, std::string_view b);

class OutputGuard final : public platform::FileSystem {
 public:
  // observationFiles: the names line 16 gives (one, or several separated by ';').
  OutputGuard(platform::FileSystem& files, std::vector<std::string> observationFiles)
      : Files_(files), Observations_(std::move(observationFiles)) {}

  bool ReplaceFile(const std::string& name, std::string_view bytes) override;
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override {
    return Files_.OpenForReading(name);
  }
  platform::FileRead ReadFile(const std::string& name) override { return Files_.ReadFile(name); }
  platform::ReadFailure WhyUnreadable(const std::string& name) override {
    return Files_.WhyUnreadable(name);
  }

  // The outputs left alone, in the order they were asked for.
  const std::vector<std::string>& Kept() const { return Kept_; }

 private:
  platform::FileSystem& Files_;
  std::vector<std::string> Observations_;
  std::vector<std::string> Kept_;
};

// The guard for the observation files of the state's line 16.
OutputGuard GuardObservations(platform::FileSystem& files, const ModelState& state);

// After a key that wrote through guard: the kept names taken out of the band's lines
// that list what was written ("Wrote a, b", "Figures written: a, b"; a line left with no
// name goes), and a line for each ("KelmoOut.csv not written: it is an observation file
// of line 16").
void ReportKeptOutputs(const OutputGuard& guard, std::vector<display::BandLine>& lines);

}  // namespace kelmo::control
