// Code page 866, the machine's character set: the one table of its upper half, and the
// conversions between it and UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tg {

// The characters below this are the control characters; the others are written.
inline constexpr std::uint8_t first_printable = 32;

// The Unicode code point of a code page 866 character.
char32_t cp866_to_unicode(std::uint8_t ch);
// The code page 866 character of a code point, if it has one.
std::optional<std::uint8_t> unicode_to_cp866(char32_t cp);

void append_utf8(std::string& out, char32_t cp);
std::string cp866_to_utf8(std::string_view cp866);
// The program's own texts are written in UTF-8 in the source; this gives their bytes.
// Characters without a code page 866 form become "?".
std::string cp866(std::string_view utf8);

// Decode one UTF-8 character at the start of `in`: its code point and length, or a
// length of 0 when the bytes are incomplete, or a code point of U+FFFD for a bad byte
// (length 1).
struct Utf8Char {
  char32_t cp;
  std::size_t len;
};
Utf8Char decode_utf8(std::string_view in);

}  // namespace tg
