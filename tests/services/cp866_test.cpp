#include "services/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace tg {
namespace {

// The code point that the C library's converter gives for one code page 866 byte.
char32_t system_cp866(iconv_t cd, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out = 0;
  char* ip = in;
  char* op = reinterpret_cast<char*>(&out);
  std::size_t il = 1, ol = sizeof out;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return 0xFFFFFFFF;
  return out;
}

TEST(Cp866, TableAgreesWithTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the C library has no CP866 converter";
  for (int b = 0; b < 256; ++b) {
    char32_t want = system_cp866(cd, static_cast<unsigned char>(b));
    EXPECT_EQ(cp866_to_unicode(static_cast<std::uint8_t>(b)), want) << "byte " << b;
    // And back: every character of the code page is found again.
    EXPECT_EQ(unicode_to_cp866(want), std::optional<std::uint8_t>(static_cast<std::uint8_t>(b))) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp866, Utf8RoundTripOfTheProgramsTexts) {
  std::string all;
  for (int b = 32; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp866(cp866_to_utf8(all)), all);
  EXPECT_EQ(cp866("€"), "?");  // no code page 866 form
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST(Cp866, Utf8DecoderRefusesBadBytes) {
  struct Case {
    std::string_view bytes;
    char32_t cp;
    std::size_t len;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xD0\x9F", U'П', 2},
      {"\xE2\xA0\x81", U'\u2801', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xD0", 0, 0},                  // cut short: wait for more
      {"\x80", 0xFFFD, 1},             // a continuation byte alone
      {"\xC0\x80", 0xFFFD, 1},         // an overlong form
      {"\xE0\x80\x80", 0xFFFD, 1},     // overlong
      {"\xED\xA0\x80", 0xFFFD, 1},     // a surrogate
      {"\xF8\x88\x80", 0xFFFD, 1},     // no lead byte above F4
      {"\xFF", 0xFFFD, 1},
      {"\xD0\x41", 0xFFFD, 1},         // a lead byte without its continuation
  };
  for (const Case& c : cases) {
    Utf8Char got = decode_utf8(c.bytes);
    EXPECT_EQ(got.cp, c.cp) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.len, c.len) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace tg
