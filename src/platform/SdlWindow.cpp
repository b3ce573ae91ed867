#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/Palette.h"

namespace kelmo::platform {

namespace {

// The scan code of an extended key, or 0 when the key is not one.
std::uint8_t ExtendedScanCode(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_UP: return scan::Up;
    case SDLK_DOWN: return scan::Down;
    case SDLK_LEFT: return scan::Left;
    case SDLK_RIGHT: return scan::Right;
    case SDLK_HOME: return scan::Home;
    case SDLK_END: return scan::End;
    case SDLK_PAGEUP: return (key.mod & KMOD_CTRL) ? scan::CtrlPgUp : scan::PgUp;
    case SDLK_PAGEDOWN: return scan::PgDn;
    case SDLK_INSERT: return scan::Ins;
    case SDLK_DELETE: return scan::Del;
    default: break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
    return static_cast<std::uint8_t>(scan::F1 + (key.sym - SDLK_F1));
  return 0;
}

// The byte of a key that gives no text: Enter, Esc, Backspace, Tab; 0 for none.
std::uint8_t ControlByte(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
  }
}

bool SoftwareOnlyDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

SdlWindow::SdlWindow(const FrameBuffer& frame) : Frame_(frame) {}

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(std::string& error) {
  if (Window_ != nullptr) return true;
  // Our own SIGINT/SIGTERM handlers restore the terminal; SDL's would turn them into a
  // quit event that a prompt might ignore.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A program that waits for keys has no reason to hold off the screen saver; holding it
  // off goes through D-Bus, whose library keeps allocations it never frees.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!Initialised_ && SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  Initialised_ = true;
  // With no display SDL still starts, on a driver that shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SoftwareOnlyDriver(driver)) {
    error = std::string("no display available (video driver ") + driver + ")";
    Close();
    return false;
  }

  // The largest whole factor whose window fits the desktop's usable area.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  Scale_ = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));

  Window_ = SDL_CreateWindow("Kelmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * Scale_, ScreenHeight * Scale_, SDL_WINDOW_RESIZABLE);
  if (Window_ != nullptr) {
    // The software renderer is plenty for one 640 x 480 frame a key, and it loads no GL
    // driver (with its threads, and its allocations it never frees).
    Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_SOFTWARE);
    if (Renderer_ == nullptr) Renderer_ = SDL_CreateRenderer(Window_, -1, 0);
  }
  if (Renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(Renderer_, ScreenWidth, ScreenHeight);
    SDL_RenderSetIntegerScale(Renderer_, SDL_TRUE);
    Texture_ = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  }
  if (Texture_ == nullptr) {
    error = SDL_GetError();
    Close();
    return false;
  }
  SDL_StartTextInput();
  Keys_.clear();
  Present();
  return true;
}

void SdlWindow::Close() {
  if (Texture_ != nullptr) SDL_DestroyTexture(Texture_);
  if (Renderer_ != nullptr) SDL_DestroyRenderer(Renderer_);
  if (Window_ != nullptr) SDL_DestroyWindow(Window_);
  // SDL itself stays initialised until the process ends: shutting its video down would
  // unload the X and D-Bus libraries it opened, orphaning what they keep until exit.
  Texture_ = nullptr;
  Renderer_ = nullptr;
  Window_ = nullptr;
  Scale_ = 0;
}

void SdlWindow::Present() {
  if (Texture_ == nullptr) return;
  std::uint32_t colours[Palette.size()];
  for (std::size_t i = 0; i < Palette.size(); ++i)
    colours[i] = 0xFF000000u | Palette[i].R << 16 | Palette[i].G << 8 | Palette[i].B;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Texture_, nullptr, &pixels, &pitch) == 0) {
    const auto& source = Frame_.Pixels();
    for (int y = 0; y < ScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[source[y * ScreenWidth + x] & 15];
    }
    SDL_UnlockTexture(Texture_);
  }
  SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
  SDL_RenderClear(Renderer_);
  SDL_RenderCopy(Renderer_, Texture_, nullptr, nullptr);
  SDL_RenderPresent(Renderer_);
}

void SdlWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Keys_.push_back(27);  // the close button
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        Present();
      break;
    case SDL_TEXTINPUT:
      // Printable keys come as text, in the case typed; non-ASCII text is no DOS key.
      for (const char* c = event.text.text; *c != '\0'; ++c)
        if (*c >= ' ' && *c < 0x7f) Keys_.push_back(static_cast<std::uint8_t>(*c));
      break;
    case SDL_KEYDOWN: {
      if (const std::uint8_t scanCode = ExtendedScanCode(event.key.keysym); scanCode != 0) {
        Keys_.push_back(0);
        Keys_.push_back(scanCode);
      } else if (const std::uint8_t byte = ControlByte(event.key.keysym); byte != 0) {
        Keys_.push_back(byte);
      }
      break;
    }
    default: break;
  }
}

void SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

std::optional<std::uint8_t> SdlWindow::ReadKey() {
  if (Window_ == nullptr) return 27;  // no window to read from: as if it were closed
  if (Keys_.empty()) {
    Present();
    while (Keys_.empty()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 250)) Handle(event);
    }
  }
  const std::uint8_t key = Keys_.front();
  Keys_.pop_front();
  return key;
}

bool SdlWindow::KeyPressed() {
  if (Window_ != nullptr) PumpEvents();
  return !Keys_.empty();
}

void SdlWindow::DiscardWaiting() {
  if (Window_ != nullptr) PumpEvents();
  Keys_.clear();
}

}  // namespace kelmo::platform
