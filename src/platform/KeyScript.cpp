#include "platform/KeyScript.h"

#include "platform/Keyboard.h"

namespace kelmo::platform {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct NamedKey {
  std::string_view Name;
  std::vector<std::uint8_t> Bytes;
};

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = {
      {"Esc", {27}},
      {"Enter", {13}},
      {"Space", {32}},
      {"Up", {0, scan::Up}},
      {"Down", {0, scan::Down}},
      {"Left", {0, scan::Left}},
      {"Right", {0, scan::Right}},
      {"Home", {0, scan::Home}},
      {"End", {0, scan::End}},
      {"PgUp", {0, scan::PgUp}},
      {"PgDn", {0, scan::PgDn}},
      {"Ins", {0, scan::Ins}},
      {"Del", {0, scan::Del}},
      {"F1", {0, scan::F1}},
      {"F2", {0, scan::F1 + 1}},
      {"F3", {0, scan::F1 + 2}},
      {"F4", {0, scan::F1 + 3}},
      {"F5", {0, scan::F1 + 4}},
      {"F6", {0, scan::F1 + 5}},
      {"F7", {0, scan::F1 + 6}},
      {"F8", {0, scan::F1 + 7}},
      {"F9", {0, scan::F1 + 8}},
      {"F10", {0, scan::F10}},
      {"CtrlPgUp", {0, scan::CtrlPgUp}},
  };
  return keys;
}

constexpr std::string_view ShotPrefix = "shot:";

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsSpace(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;

    if (token.size() == 1 && token[0] > ' ' && token[0] < 0x7f) {
      script.Tokens.push_back({{static_cast<std::uint8_t>(token[0])}, {}});
      continue;
    }
    if (token.size() >= ShotPrefix.size() &&
        SameIgnoringCase(token.substr(0, ShotPrefix.size()), ShotPrefix)) {
      const std::string_view file = token.substr(ShotPrefix.size());
      if (file.empty()) {
        script.Error = "a shot needs a file name: \"shot:FILE.png\"";
        script.Tokens.clear();
        return script;
      }
      script.Tokens.push_back({{}, std::string(file)});
      continue;
    }
    bool known = false;
    for (const auto& key : NamedKeys())
      if (SameIgnoringCase(token, key.Name)) {
        script.Tokens.push_back({key.Bytes, {}});
        known = true;
        break;
      }
    if (!known) {
      // Show the token with its unprintable bytes escaped, so the message stays readable.
      std::string shown;
      for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
          shown += c;
        } else {
          static constexpr char Hex[] = "0123456789ABCDEF";
          shown += "\\x";
          shown += Hex[byte >> 4];
          shown += Hex[byte & 15];
        }
      }
      script.Error = "unknown key token \"" + shown + "\"";
      script.Tokens.clear();
      return script;
    }
  }
  return script;
}

}  // namespace kelmo::platform
