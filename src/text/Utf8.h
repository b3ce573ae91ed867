#pragma once
// UTF-8 decoding, once for every reader and painter of text: the file readers test that
// a file is text, the figure counts characters and hands cairo only valid strings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::text {

struct CodePoint {
  char32_t Value;
  std::size_t Length;  // bytes, 1 to 4
};

// The code point that starts at bytes[at]; none when the sequence there is malformed
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, or a value
// above U+10FFFF) or at is past the end.
std::optional<CodePoint> DecodeUtf8(std::string_view bytes, std::size_t at);

// The number of code points of a valid UTF-8 text (a malformed byte counts as one).
std::size_t CountCodePoints(std::string_view text);

// The text with each malformed byte and each control character (C0, DEL and C1)
// replaced by one replacement character.
std::string CleanUtf8(std::string_view text, char replacement = '?');

// The text as a terminal may be given it: each control character but the line feed, and
// each malformed byte, written as \xNN (C0, DEL and malformed bytes) or \uNNNN (C1), so
// that no escape sequence in a file name or a value reaches the terminal.
std::string EscapeControls(std::string_view text);

}  // namespace kelmo::text
