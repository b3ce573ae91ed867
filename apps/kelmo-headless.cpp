// kelmo-headless: the whole program with the screen in memory and the keys from a
// script, for scripts, tests and figures made in batch.
//
//   kelmo-headless [--keys "TOKENS"] [--keys-file FILE] [--screenshot FILE.png]
//                  [--figure FILE.svg|.pdf|.png] [--title on|off]
//
// --screenshot writes the screen as it was when the program last waited for a key, so
// a batch picture keeps the curve that Esc takes off; --figure writes the vector figure
// of that same moment, in the format its name ends with.
//
// Exit codes: the program's own; 2 for a usage error, or when the program waits for a
// key after the script is used up (after writing --screenshot and --figure); 3 when the
// program would end with 0 but a shot:, --screenshot or --figure file could not be
// written (each such file is named on standard error).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "control/Figures.h"
#include "control/ModelState.h"
#include "control/StartUp.h"
#include "platform/CairoFigure.h"
#include "platform/Files.h"
#include "platform/FrameBuffer.h"
#include "platform/HeadlessScreen.h"
#include "platform/KeyScript.h"
#include "platform/PlainConsole.h"
#include "platform/PngWriter.h"
#include "platform/ScriptKeyboard.h"

namespace {

constexpr int UsageExit = 2;
constexpr int PictureNotWrittenExit = 3;

int UsageError(const std::string& message) {
  std::fprintf(
      stderr,
      "kelmo-headless: %s\n"
      "usage: kelmo-headless [--keys \"TOKENS\"] [--keys-file FILE] [--screenshot FILE.png] "
      "[--figure FILE.svg|.pdf|.png] [--title on|off]\n",
      message.c_str());
  return UsageExit;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmo;
  std::string keys;  // the script: --keys texts and --keys-file contents, in their order
  std::string screenshot;
  std::string figure;
  platform::FigureFormat figureFormat = platform::FigureFormat::Svg;
  bool showTitle = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option != "--keys" && option != "--keys-file" && option != "--screenshot" &&
        option != "--figure" && option != "--title")
      return UsageError("unknown option " + std::string(option));
    if (i + 1 == argc) return UsageError(std::string(option) + " needs a value");
    const std::string value = argv[++i];
    if (option == "--keys") {
      keys += value + "\n";
    } else if (option == "--keys-file") {
      std::error_code ignored;
      std::ifstream file(value, std::ios::binary);
      if (!file.is_open() || std::filesystem::is_directory(value, ignored))
        return UsageError("cannot read the key file " + value);
      std::ostringstream text;
      text << file.rdbuf();  // an empty file is an empty script
      keys += text.str() + "\n";
    } else if (option == "--screenshot") {
      if (value.empty()) return UsageError("--screenshot needs a file name");
      screenshot = value;
    } else if (option == "--figure") {
      const std::optional<platform::FigureFormat> format = platform::FigureFormatFromName(value);
      if (!format)
        return UsageError("--figure takes a name ending in .svg, .pdf or .png, not " + value);
      figure = value;
      figureFormat = *format;
    } else if (value == "on" || value == "off") {
      showTitle = value == "on";
    } else {
      return UsageError("--title takes on or off, not " + value);
    }
  }
  platform::KeyScript script = platform::ParseKeyScript(keys);
  if (!script.Ok()) return UsageError(script.Error);

  auto frame = std::make_unique<platform::FrameBuffer>();
  platform::FileSystem& files = platform::RealFileSystem();
  platform::ScriptKeyboard keyboard(std::move(script.Tokens), *frame, files);
  platform::HeadlessScreen screen(keyboard);
  platform::PlainConsole console(showTitle);
  control::Platform platform{*frame, console, keyboard, screen, files};
  // The figure shows the model as it was at the last wait for a key, as the screenshot
  // shows the screen of that moment.
  control::ModelState state;
  std::optional<control::ModelState> lastWaitState;
  if (!figure.empty()) keyboard.SetWaitHook([&] { lastWaitState = state; });
  const control::RunEnd end = control::RunKelmo(platform, state);
  std::fflush(stdout);

  bool picturesWritten = keyboard.ShotsWritten();
  if (!screenshot.empty() && !platform::WritePng(files, screenshot, keyboard.LastWaitFrame())) {
    std::fprintf(stderr, "kelmo-headless: cannot write the screenshot %s\n", screenshot.c_str());
    picturesWritten = false;
  }
  if (!figure.empty() && !control::WriteFigureFile(files, figure, figureFormat,
                                                   lastWaitState ? *lastWaitState : state)) {
    std::fprintf(stderr, "kelmo-headless: cannot write the figure %s\n", figure.c_str());
    picturesWritten = false;
  }
  platform::ReleaseFigureFonts();
  if (end == control::RunEnd::KeysExhausted)
    std::fprintf(stderr,
                 "kelmo-headless: the key script ran out while the program waited for a key\n");
  const int code = control::ExitCode(end);
  return code == 0 && !picturesWritten ? PictureNotWrittenExit : code;
}
