#include "platform/kitty.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace tg {
namespace {

std::string unbase64(const std::string& in) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    v = (v << 6) | static_cast<unsigned>(digits.find(c));
    bits += 6;
    if (bits >= 8) out += static_cast<char>((v >> (bits -= 8)) & 0xFF);
  }
  return out;
}

TEST(Kitty, Base64) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foob"), "Zm9vYg==");
  EXPECT_EQ(base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(Kitty, ChunksCarryTheCompressedPixels) {
  Bitmap b{300, 220, std::vector<std::uint8_t>(300 * 220, 0)};
  unsigned v = 1;  // noise, so that the payload needs several chunks
  for (auto& p : b.on) p = ((v = v * 1103515245u + 12345u) >> 16) & 1;
  std::string s = kitty_image(b, 80, 25);
  // Split into the graphics commands; the first after the delete carries the keys.
  std::vector<std::string> commands;
  for (std::size_t at = 0; (at = s.find("\x1b_G", at)) != std::string::npos;) {
    std::size_t end = s.find("\x1b\\", at);
    commands.push_back(s.substr(at + 3, end - at - 3));
    at = end + 2;
  }
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[0].find("a=d"), 0u);
  EXPECT_EQ(commands[1].find("a=T,f=24,o=z,i=1,q=2,C=1,s=300,v=220,c=80,r=25,m=1;"), 0u) << commands[1].substr(0, 60);
  std::string payload;
  for (std::size_t k = 1; k < commands.size(); ++k) {
    const std::string& c = commands[k];
    bool last = k + 1 == commands.size();
    EXPECT_NE(c.find(last ? "m=0;" : "m=1;"), std::string::npos) << k;
    std::string data = c.substr(c.find(';') + 1);
    EXPECT_LE(data.size(), 4096u);
    payload += data;
  }
  std::string packed = unbase64(payload);
  std::string rgb(b.on.size() * 3, '\0');
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  for (std::size_t k = 0; k < b.on.size(); ++k)
    ASSERT_EQ(rgb.substr(k * 3, 3), b.on[k] ? "\xff\xff\xff" : std::string(3, '\0')) << k;
}

}  // namespace
}  // namespace tg
