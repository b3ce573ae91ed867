#pragma once
// The key script of kelmo-headless: tokens separated by white space. One printable
// character is that key; the named keys (any case) are Esc, Enter, Space, Up, Down,
// Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 to F10 and CtrlPgUp; shot:FILE.png
// asks for the screen as a PNG when the program next waits for a key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::platform {

struct ScriptToken {
  std::vector<std::uint8_t> Bytes;  // the key's DOS bytes; empty for a shot
  std::string ShotFile;             // the PNG to write, for a shot
};

struct KeyScript {
  std::vector<ScriptToken> Tokens;
  std::string Error;  // empty when the whole text parsed
  bool Ok() const { return Error.empty(); }
};

KeyScript ParseKeyScript(std::string_view text);

}  // namespace kelmo::platform
