#pragma once
// The graphics screen of kelmo-headless: the frame buffer alone, always open, with the
// key script as its keyboard.

#include "platform/Keyboard.h"
#include "platform/Screen.h"

namespace kelmo::platform {

class HeadlessScreen final : public Screen {
 public:
  explicit HeadlessScreen(Keyboard& keys) : Keys_(keys) {}
  bool Open(std::string&) override { return true; }
  void Close() override {}
  Keyboard& Keys() override { return Keys_; }

 private:
  Keyboard& Keys_;
};

}  // namespace kelmo::platform
