#include "platform/key_decoder.h"

#include <cctype>

#include "services/cp866.h"

namespace tg {

namespace {

constexpr Decoded make(Key k, std::size_t used) { return Decoded{Decoded::a_key, k, used}; }
constexpr Decoded skipped(std::size_t used) { return Decoded{Decoded::skip, {}, used}; }

// A cursor or editing key by its final letter, with or without Ctrl.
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
    // rxvt: Ctrl with the arrows as lower-case SS3 finals
    case 'a': return make(keys::up, used);
    case 'b': return make(keys::down, used);
    case 'c': return make(keys::ctrl_right, used);
    case 'd': return make(keys::ctrl_left, used);
    default: return skipped(used);
  }
}

// ESC [ n ~ (or ^ for rxvt's Ctrl forms).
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
    default: return skipped(used);
  }
}

Decoded escape(std::string_view in, bool complete) {
  if (in.size() == 1) return complete ? make(plain(keys::esc), 1) : Decoded{Decoded::partial, {}, 0};
  char second = in[1];
  if (second == 'O') {  // SS3
    if (in.size() < 3) return complete ? make(plain(keys::esc), 1) : Decoded{Decoded::partial, {}, 0};
    return letter_key(in[2], false, 3);
  }
  if (second != '[') return make(plain(keys::esc), 1);  // Esc, then the next byte on its own
  // CSI: parameters, intermediates, one final byte.
  std::size_t i = 2;
  if (i < in.size() && in[i] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (i + 1 >= in.size()) return complete ? skipped(in.size()) : Decoded{Decoded::partial, {}, 0};
    char f = in[i + 1];
    if (f >= 'A' && f <= 'E') return make(keys::f(f - 'A' + 1), i + 2);
    return skipped(i + 2);
  }
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool any = false;
  for (; i < in.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    if (b >= '0' && b <= '9') {
      if (count < 4 && params[count] < 10000) params[count] = params[count] * 10 + (b - '0');
      any = true;
    } else if (b == ';') {
      ++count;
      any = true;
    } else if (b >= 0x20 && b <= 0x3F) {
      // other parameter or intermediate bytes
    } else {
      break;
    }
  }
  if (i >= in.size()) return complete ? skipped(in.size()) : Decoded{Decoded::partial, {}, 0};
  char final = in[i];
  std::size_t used = i + 1;
  if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E)
    return skipped(i);  // not a sequence after all: drop what came so far
  int modifier = count >= 1 ? params[1] : 0;
  bool ctrl = modifier >= 2 && ((modifier - 1) & 4);
  if (final == '~' || final == '^') return tilde_key(params[0], ctrl || final == '^', used);
  if (final == '$' || final == '@') return skipped(used);
  (void)any;
  return letter_key(final, ctrl, used);
}

}  // namespace

Decoded KeyDecoder::next(std::string_view in, bool complete) {
  auto b = static_cast<unsigned char>(in[0]);
  bool was_cr = after_cr_;
  after_cr_ = false;
  switch (b) {
    case '\r': after_cr_ = true; return make(plain(keys::enter), 1);
    case '\n': return was_cr ? skipped(1) : make(plain(keys::enter), 1);
    case 0x7F:
    case 0x08: return make(plain(keys::backspace), 1);
    case 0x1B: return escape(in, complete);
    default: break;
  }
  if (b < 0x80) return make(plain(b), 1);
  Utf8Char c = decode_utf8(in);
  if (c.len == 0) return complete ? skipped(in.size()) : Decoded{Decoded::partial, {}, 0};
  auto ch = c.cp == 0xFFFD ? std::nullopt : unicode_to_cp866(c.cp);
  if (!ch) return skipped(c.len);
  return make(plain(*ch), c.len);
}

}  // namespace tg
