// Fuzzes the key-script parser of kelmo-headless: any text as a script. A script that
// parses must give only whole keys: one byte, or a zero byte and a scan code.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/KeyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto script =
      kelmo::platform::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.Ok()) return 0;
  for (const auto& token : script.Tokens) {
    if (token.Bytes.empty() == token.ShotFile.empty()) std::abort();
    if (token.Bytes.size() > 2 || (token.Bytes.size() == 2 && token.Bytes[0] != 0)) std::abort();
  }
  return 0;
}
