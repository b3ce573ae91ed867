#include "platform/PlainConsole.h"

namespace kelmo::platform {

namespace {

// An empty view may carry a null pointer, which fwrite must not be given.
void WriteText(std::FILE* out, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

void PlainConsole::Write(std::string_view text) {
  WriteText(Out_, text);
  std::fflush(Out_);
}

void PlainConsole::WriteLine(std::string_view text) {
  WriteText(Out_, text);
  std::fputc('\n', Out_);
  std::fflush(Out_);
}

}  // namespace kelmo::platform
