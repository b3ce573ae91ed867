#pragma once
// Turns the bytes a terminal sends for its keys into the bytes a DOS keyboard gives:
// escape sequences for arrows, Home/End/PgUp/PgDn/Ins/Del and F1 to F10 become a zero
// byte and the key's scan code. Pure: the terminal reader feeds it what it has read.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo::platform {

struct DecodedKeys {
  std::vector<std::uint8_t> Bytes;  // DOS key bytes
  std::size_t Consumed = 0;         // input bytes used up
};

// Decodes the keys at the front of input. An escape sequence cut off by the end of the
// input is left unconsumed while more may follow (atEnd false); once the wait after it
// is over (atEnd true) its ESC is the Esc key and the bytes after it are keys of their
// own. A complete sequence that names no key we know is swallowed whole.
DecodedKeys DecodeTerminalKeys(std::string_view input, bool atEnd);

}  // namespace kelmo::platform
