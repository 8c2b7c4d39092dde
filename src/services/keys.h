// A key as the key poll gives it: an ordinary key as its code page 866 character, an
// extended key as the character 0 and its scan code.
#pragma once

#include <cstdint>

namespace tg {

struct Key {
  std::uint8_t ch = 0;    // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
  friend bool operator==(Key, Key) = default;
};

constexpr Key plain(std::uint8_t ch) { return Key{ch, 0}; }
constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }

// The keys the line editor knows.
namespace keys {
constexpr std::uint8_t enter = 13, backspace = 8, tab = 9, esc = 27, ctrl_c = 3, ctrl_t = 20;
constexpr std::uint8_t rubout = 127;  // DEL, from Ctrl+Backspace: a control character
constexpr Key up = extended(0x48), down = extended(0x50), left = extended(0x4B),
              right = extended(0x4D), home = extended(0x47), end = extended(0x4F),
              ins = extended(0x52), del = extended(0x53), pgup = extended(0x49),
              pgdn = extended(0x51), ctrl_left = extended(0x73), ctrl_right = extended(0x74),
              ctrl_end = extended(0x75), ctrl_home = extended(0x77), ctrl_break = extended(0x00);
constexpr Key f(int n) { return extended(static_cast<std::uint8_t>(0x3A + n)); }  // F1..F10
}  // namespace keys

}  // namespace tg
