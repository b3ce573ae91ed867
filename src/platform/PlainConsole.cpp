#include "platform/PlainConsole.h"

namespace kelmo::platform {

void PlainConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), Out_);
  std::fflush(Out_);
}

void PlainConsole::WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), Out_);
  std::fputc('\n', Out_);
  std::fflush(Out_);
}

}  // namespace kelmo::platform
