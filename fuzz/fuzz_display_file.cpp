// Fuzzes the display-file reader: any bytes as a display file, answered y or n.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzPlatform.h"
#include "datafiles/DisplayFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelmo;
  fuzz::MemoryFileSystem files;
  files.Files["observed.ctd"] = std::string(reinterpret_cast<const char*>(data), size);
  platform::NullConsole console;
  fuzz::OneKeyKeyboard keys(size % 2 ? 'y' : 'n');
  std::int16_t count = 0;
  datafiles::ObservedSet points{};
  bool show = true;
  model::ParamSet params{0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};
  datafiles::ReadDisplayFile("observed.ctd", count, points, show, params, console, keys, files);
  if (count < 0 || count > datafiles::TableSize) std::abort();
  return 0;
}
