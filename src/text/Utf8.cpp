#include "text/Utf8.h"

namespace kelmo::text {

std::optional<CodePoint> DecodeUtf8(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return CodePoint{lead, 1};
  // The ranges of the lead byte and of the second byte (RFC 3629, section 4), which leave
  // out overlong forms, surrogates and values above U+10FFFF.
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  if (bytes.size() - at < length) return std::nullopt;
  if (byte(at + 1) < low || byte(at + 1) > high) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  return CodePoint{value, length};
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const auto point = DecodeUtf8(text, at);
    at += point ? point->Length : 1;
  }
  return count;
}

std::string CleanUtf8(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto point = DecodeUtf8(text, at);
    const bool control = point && (point->Value < 0x20 || point->Value == 0x7F ||
                                   (point->Value >= 0x80 && point->Value < 0xA0));
    if (!point || control) {
      out += replacement;
      at += point ? point->Length : 1;
      continue;
    }
    out.append(text.substr(at, point->Length));
    at += point->Length;
  }
  return out;
}

std::string EscapeControls(std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto point = DecodeUtf8(text, at);
    if (!point || (point->Value < 0x20 && point->Value != '\n') || point->Value == 0x7F) {
      const auto byte = static_cast<unsigned char>(text[at]);
      out += "\\x";
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
      at += 1;
    } else if (point->Value >= 0x80 && point->Value < 0xA0) {
      out += "\\u00";
      out += Hex[point->Value >> 4];
      out += Hex[point->Value & 0xF];
      at += point->Length;
    } else {
      out.append(text.substr(at, point->Length));
      at += point->Length;
    }
  }
  return out;
}

}  // namespace kelmo::text
