#pragma once
// The graphics screen of kelmo: an SDL2 window showing the frame buffer, scaled by the
// largest whole factor that fits the desktop (nearest neighbour, aspect kept), and the
// keyboard of the graphics phase. Its close button is the Esc key.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/FrameBuffer.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace kelmo::platform {

class SdlWindow final : public Screen, private Keyboard {
 public:
  explicit SdlWindow(const FrameBuffer& frame);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False with SDL's message when no window can be opened, which includes SDL falling
  // back to its invisible offscreen or dummy video driver.
  bool Open(std::string& error) override;
  void Close() override;
  Keyboard& Keys() override { return *this; }
  void Show() override { Present(); }

  // The whole factor the window was opened with (0 while closed).
  int Scale() const { return Scale_; }
  // Shows the frame buffer as it stands now.
  void Present();

 private:
  // Keyboard: reading shows the frame first, then waits on the window's events.
  std::optional<std::uint8_t> ReadKey() override;
  bool KeyPressed() override;
  void DiscardWaiting() override;

  void Handle(const SDL_Event& event);
  void PumpEvents();

  const FrameBuffer& Frame_;
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  SDL_Texture* Texture_ = nullptr;
  bool Initialised_ = false;
  int Scale_ = 0;
  std::deque<std::uint8_t> Keys_;
};

}  // namespace kelmo::platform
