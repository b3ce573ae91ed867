// Fuzzes the display-file parser: any bytes as a display file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "observations/DisplayFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelmo;
  const auto file =
      observations::ParseDisplayFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (file.Count < 0 || file.Count > model::TableSize) std::abort();
  if ((file.Status == observations::DisplayFileStatus::Accepted) !=
      (file.Count >= observations::MinimumObserved))
    std::abort();
  return 0;
}
