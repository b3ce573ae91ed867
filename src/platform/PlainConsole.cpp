#include "platform/PlainConsole.h"

#include <string>

#include "text/Utf8.h"

namespace kelmo::platform {

namespace {

// Its control characters shown escaped, as on the terminal, since standard output is
// often one. An empty view may carry a null pointer, which fwrite must not be given.
void WriteText(std::FILE* out, std::string_view text) {
  const std::string clean = text::EscapeControls(text);
  if (!clean.empty()) std::fwrite(clean.data(), 1, clean.size(), out);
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
