#pragma once
// The shared platform stand-ins, and a whole platform made of them for program control.

#include "control/StartUp.h"
#include "platform/FrameBuffer.h"
#include "support/FakePlatform.h"

namespace kelmo::control::test {

using kelmo::test::FakeConsole;
using kelmo::test::FakeFileSystem;
using kelmo::test::FakeKeyboard;
using kelmo::test::FakeScreen;

struct FakePlatform {
  platform::FrameBuffer Frame;
  FakeConsole Console;
  FakeKeyboard TextKeys;
  FakeScreen Screen;
  FakeFileSystem Files;
  Platform View{Frame, Console, TextKeys, Screen, Files};
};

}  // namespace kelmo::control::test
