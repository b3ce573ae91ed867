// kelmo: the interactive program. The text phase runs on the terminal, the graphics
// phase in an SDL2 window; files are read and written in the current directory.
// It takes no arguments.

#include <memory>

#include "control/StartUp.h"
#include "platform/CairoFigure.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"
#include "platform/SdlWindow.h"
#include "platform/TerminalConsole.h"
#include "platform/TerminalKeyboard.h"

int main() {
  using namespace kelmo;
  auto frame = std::make_unique<platform::FrameBuffer>();
  platform::TerminalConsole console;
  platform::TerminalKeyboard textKeys;
  platform::SdlWindow window(*frame);
  control::Platform platform{*frame, console, textKeys, window, platform::RealFileSystem()};
  const control::RunEnd end = control::RunKelmo(platform);
  platform::ReleaseFigureFonts();  // after the last figure of key 0
  return control::ExitCode(end);
}
