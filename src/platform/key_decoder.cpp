#include "platform/key_decoder.h"

#include "services/cp866.h"

namespace tg {

namespace {

constexpr Decoded make(Key k, std::size_t used) { return Decoded{Decoded::a_key, k, used}; }
constexpr Decoded skipped(std::size_t used) { return Decoded{Decoded::skip, {}, used}; }
constexpr Decoded partial() { return Decoded{Decoded::partial, {}, 0}; }

// Scan codes of keys that the line editor has no role for but that still come as
// extended keys: Shift+Tab, F11, F12 and Ctrl+@.
constexpr Key shift_tab = extended(0x0F), f11 = extended(0x85), f12 = extended(0x86),
              ctrl_at = extended(0x03);

// A cursor or editing key by the final letter of its CSI or SS3 form, with or
// without Ctrl.
Decoded letter_key(char final, bool ctrl, std::size_t used) {
  switch (final) {
    case 'A': return make(keys::up, used);
    case 'B': return make(keys::down, used);
    case 'C': return make(ctrl ? keys::ctrl_right : keys::right, used);
    case 'D': return make(ctrl ? keys::ctrl_left : keys::left, used);
    case 'H': return make(ctrl ? keys::ctrl_home : keys::home, used);
    case 'F': return make(ctrl ? keys::ctrl_end : keys::end, used);
    case 'P': return make(keys::f(1), used);
    case 'Q': return make(keys::f(2), used);
    case 'R': return make(keys::f(3), used);
    case 'S': return make(keys::f(4), used);
    case 'Z': return make(shift_tab, used);
    default: return skipped(used);
  }
}

// SS3 forms: the application-mode cursor keys, F1 to F4, the keypad's Enter, and
// rxvt's Ctrl+arrows as lower-case letters.
Decoded ss3_key(char final) {
  switch (final) {
    case 'M': return make(plain(keys::enter), 3);
    case 'a': return make(keys::up, 3);
    case 'b': return make(keys::down, 3);
    case 'c': return make(keys::ctrl_right, 3);
    case 'd': return make(keys::ctrl_left, 3);
    default: return letter_key(final, false, 3);
  }
}

// ESC [ n ~, or rxvt's ESC [ n ^ for the same key with Ctrl.
Decoded tilde_key(int n, bool ctrl, std::size_t used) {
  switch (n) {
    case 1:
    case 7: return make(ctrl ? keys::ctrl_home : keys::home, used);
    case 4:
    case 8: return make(ctrl ? keys::ctrl_end : keys::end, used);
    case 2: return make(keys::ins, used);
    case 3: return make(keys::del, used);
    case 5: return make(keys::pgup, used);
    case 6: return make(keys::pgdn, used);
    case 11: case 12: case 13: case 14: case 15: return make(keys::f(n - 10), used);
    case 17: case 18: case 19: case 20: case 21: return make(keys::f(n - 11), used);
    case 23: return make(f11, used);
    case 24: return make(f12, used);
    default: return skipped(used);
  }
}

// CSI: parameters, intermediates and one final byte. `in` starts with ESC [.
Decoded csi(std::string_view in, bool complete) {
  std::size_t i = 2;
  if (i < in.size() && in[i] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (i + 1 >= in.size()) return complete ? skipped(in.size()) : partial();
    char f = in[i + 1];
    if (f >= 'A' && f <= 'E') return make(keys::f(f - 'A' + 1), i + 2);
    return skipped(i + 2);
  }
  // A private prefix (?, <, =, >) marks a terminal's reply or a mouse report, not a key.
  bool is_private = i < in.size() && in[i] >= '<' && in[i] <= '?';
  int params[2] = {0, 0};
  int count = 0;
  for (; i < in.size(); ++i) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b >= '0' && b <= '9') {
      if (count < 2 && params[count] < 10000) params[count] = params[count] * 10 + (b - '0');
    } else if (b == ';') {
      ++count;
    } else if (b < 0x20 || b > 0x3F) {
      break;
    }  // other parameter and intermediate bytes carry nothing for a key
  }
  if (i >= in.size()) return complete ? skipped(in.size()) : partial();
  auto final = static_cast<unsigned char>(in[i]);
  std::size_t used = i + 1;
  if (final < 0x40 || final > 0x7E) return skipped(i);  // cut short: drop what came so far
  if (is_private) return skipped(used);
  // The modifier parameter is 1 plus the bits Shift 1, Alt 2, Ctrl 4.
  int modifier = count >= 1 ? params[1] : 0;
  bool ctrl = modifier >= 2 && ((modifier - 1) & 4);
  if (final == '~' || final == '^') return tilde_key(params[0], ctrl || final == '^', used);
  // rxvt's Shift+arrows: ESC [ a..d
  if (final >= 'a' && final <= 'd') return letter_key(static_cast<char>(final - 'a' + 'A'), false, used);
  return letter_key(static_cast<char>(final), ctrl, used);
}

Decoded escape(std::string_view in, bool complete) {
  if (in.size() == 1) return complete ? make(plain(keys::esc), 1) : partial();
  if (in[1] == 'O') {  // SS3
    if (in.size() < 3) return complete ? make(plain(keys::esc), 1) : partial();
    return ss3_key(in[2]);
  }
  if (in[1] == '[') return csi(in, complete);
  return make(plain(keys::esc), 1);  // Esc, then the next byte on its own
}

}  // namespace

Decoded KeyDecoder::next(std::string_view in, bool complete) {
  auto b = static_cast<unsigned char>(in[0]);
  bool was_cr = after_cr_;
  after_cr_ = false;
  switch (b) {
    case 0x00: return make(ctrl_at, 1);  // Ctrl+@ or Ctrl+Space
    case '\r': after_cr_ = true; return make(plain(keys::enter), 1);
    case '\n': return was_cr ? skipped(1) : make(plain(keys::enter), 1);
    case 0x7F:
    case 0x08: return make(plain(keys::backspace), 1);
    case 0x1B: return escape(in, complete);
    default: break;
  }
  if (b < 0x80) return make(plain(b), 1);
  Utf8Char c = decode_utf8(in);
  if (c.len == 0) return complete ? skipped(in.size()) : partial();
  auto ch = c.cp == 0xFFFD ? std::nullopt : unicode_to_cp866(c.cp);
  if (!ch) return skipped(c.len);
  return make(plain(*ch), c.len);
}

}  // namespace tg
