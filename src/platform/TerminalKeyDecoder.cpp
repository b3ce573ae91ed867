#include "platform/TerminalKeyDecoder.h"

#include <string>

#include "platform/Keyboard.h"

namespace kelmo::platform {

namespace {

constexpr char Esc = 0x1b;

// The scan code of a CSI sequence (ESC [ parameters final), or 0 for none we know.
std::uint8_t CsiScanCode(std::string_view parameters, char final) {
  const bool plain = parameters.empty() || parameters == "1";
  switch (final) {
    case 'A': return plain ? scan::Up : 0;
    case 'B': return plain ? scan::Down : 0;
    case 'C': return plain ? scan::Right : 0;
    case 'D': return plain ? scan::Left : 0;
    case 'H': return plain ? scan::Home : 0;
    case 'F': return plain ? scan::End : 0;
    case '~': break;
    default: return 0;
  }
  struct Tilde {
    std::string_view Parameters;
    std::uint8_t Scan;
  };
  // 11 to 14 are F1 to F4 on older xterm and rxvt; 16 is not a key.
  static constexpr Tilde Tildes[] = {
      {"1", scan::Home},    {"7", scan::Home},    {"4", scan::End},        {"8", scan::End},
      {"5", scan::PgUp},    {"6", scan::PgDn},    {"2", scan::Ins},        {"3", scan::Del},
      {"11", scan::F1},     {"12", scan::F1 + 1}, {"13", scan::F1 + 2},    {"14", scan::F1 + 3},
      {"15", scan::F1 + 4}, {"17", scan::F1 + 5}, {"18", scan::F1 + 6},    {"19", scan::F1 + 7},
      {"20", scan::F1 + 8}, {"21", scan::F10},    {"5;5", scan::CtrlPgUp},
  };
  for (const auto& tilde : Tildes)
    if (tilde.Parameters == parameters) return tilde.Scan;
  return 0;
}

// The scan code of an SS3 sequence (ESC O final), or 0 for none we know.
std::uint8_t Ss3ScanCode(char final) {
  switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    case 'P': return scan::F1;
    case 'Q': return scan::F1 + 1;
    case 'R': return scan::F1 + 2;
    case 'S': return scan::F1 + 3;
    default: return 0;
  }
}

enum class Sequence { Complete, CutOff, NotOne };

// Looks at an escape sequence starting at input[0] == ESC. On Complete, length is its
// length and scanCode its key (0: unknown, swallowed); enterKey marks ESC O M, the
// keypad's Enter in application mode.
Sequence MatchSequence(std::string_view input, std::size_t& length, std::uint8_t& scanCode,
                       bool& enterKey) {
  enterKey = false;
  if (input.size() < 2) return Sequence::CutOff;
  if (input[1] == 'O') {
    if (input.size() < 3) return Sequence::CutOff;
    const char final = input[2];
    if (final < 0x40 || final > 0x7e) return Sequence::NotOne;
    length = 3;
    enterKey = final == 'M';
    scanCode = Ss3ScanCode(final);
    return Sequence::Complete;
  }
  if (input[1] != '[') return Sequence::NotOne;
  // The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E.
  if (input.size() >= 3 && input[2] == '[') {
    if (input.size() < 4) return Sequence::CutOff;
    if (input[3] < 'A' || input[3] > 'E') return Sequence::NotOne;
    length = 4;
    scanCode = static_cast<std::uint8_t>(scan::F1 + (input[3] - 'A'));
    return Sequence::Complete;
  }
  // ESC [ parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F), one final byte.
  std::size_t at = 2;
  while (at < input.size() && input[at] >= 0x30 && input[at] <= 0x3f) ++at;
  const std::size_t parametersEnd = at;
  while (at < input.size() && input[at] >= 0x20 && input[at] <= 0x2f) ++at;
  if (at == input.size()) return Sequence::CutOff;
  const char final = input[at];
  if (final < 0x40 || final > 0x7e) return Sequence::NotOne;
  length = at + 1;
  scanCode = parametersEnd == at ? CsiScanCode(input.substr(2, parametersEnd - 2), final) : 0;
  return Sequence::Complete;
}

}  // namespace

DecodedKeys DecodeTerminalKeys(std::string_view input, bool atEnd) {
  DecodedKeys out;
  std::size_t at = 0;
  while (at < input.size()) {
    const auto byte = static_cast<std::uint8_t>(input[at]);
    if (byte != Esc) {
      // A zero byte alone (Ctrl+Space) would pass for the start of an extended key.
      if (byte == 0x7f) out.Bytes.push_back(8);  // the Backspace key of most terminals
      else if (byte != 0) out.Bytes.push_back(byte);
      ++at;
      continue;
    }
    std::size_t length = 0;
    std::uint8_t scanCode = 0;
    bool enterKey = false;
    const Sequence match = MatchSequence(input.substr(at), length, scanCode, enterKey);
    if (match == Sequence::CutOff && !atEnd) break;
    if (match == Sequence::Complete) {
      if (enterKey) {
        out.Bytes.push_back(13);
      } else if (scanCode != 0) {
        out.Bytes.push_back(0);
        out.Bytes.push_back(scanCode);
      }
      at += length;
      continue;
    }
    // A lone ESC, or ESC before bytes that make no sequence: the Esc key.
    out.Bytes.push_back(27);
    ++at;
  }
  out.Consumed = at;
  return out;
}

}  // namespace kelmo::platform
