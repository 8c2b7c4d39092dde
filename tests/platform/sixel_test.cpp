#include "platform/sixel.h"

#include <gtest/gtest.h>

#include <random>

namespace tg {
namespace {

// Reads a sixel image back: the colour register that painted each pixel, -1 where
// none did, and how often some pixel was painted twice.
struct Decoded {
  int width = 0, height = 0;
  std::vector<int> colour;
  int overdrawn = 0;
};

Decoded decode(const std::string& s) {
  Decoded d;
  std::size_t i = s.find('q');
  EXPECT_EQ(s.rfind("\x1bP", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::sscanf(s.c_str() + i + 1, "\"1;1;%d;%d", &d.width, &d.height);
  d.colour.assign(static_cast<std::size_t>(d.width) * d.height, -1);
  i = s.find('#', i);
  int reg = 0, x = 0, y0 = 0;
  auto number = [&](std::size_t& at) {
    int n = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) n = n * 10 + (s[at++] - '0');
    return n;
  };
  while (i < s.size() - 2) {
    char c = s[i];
    if (c == '#') {
      ++i;
      reg = number(i);
      while (s[i] == ';') ++i, number(i);  // a colour definition
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, y0 += 6, ++i;
    } else {
      int count = 1;
      if (c == '!') ++i, count = number(i), c = s[i];
      EXPECT_GE(c, '?');
      EXPECT_LE(c, '~');
      for (int k = 0; k < count; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if ((c - '?') & (1 << bit)) {
            int y = y0 + bit;
            if (x >= d.width || y >= d.height) { ++d.overdrawn; continue; }
            int& at = d.colour[static_cast<std::size_t>(y) * d.width + x];
            if (at != -1) ++d.overdrawn;
            at = reg;
          }
      ++i;
    }
  }
  return d;
}

TEST(Sixel, EveryPixelPaintedOnceInItsColour) {
  std::mt19937 rng(3);
  for (auto [w, h] : {std::pair{37, 23}, std::pair{800, 480}, std::pair{6, 6}}) {
    Bitmap b{w, h, {}};
    b.on.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t k = 0; k < b.on.size(); ++k) b.on[k] = (rng() % 7 == 0) || (k % w) == 5;
    Decoded d = decode(sixel_image(b));
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);
    EXPECT_EQ(d.overdrawn, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(d.colour[static_cast<std::size_t>(y) * w + x], b.at(x, y) ? 1 : 0) << x << "," << y;
  }
}

TEST(Sixel, RunsAreShortAndNoNewLineAfterTheLastBand) {
  Bitmap blank{800, 480, std::vector<std::uint8_t>(800 * 480, 0)};
  std::string s = sixel_image(blank);
  EXPECT_LT(s.size(), 1000u);  // 80 bands of one run each
  EXPECT_NE(s.find("#0!800~"), std::string::npos);
  EXPECT_NE(s[s.size() - 3], '-');
}

}  // namespace
}  // namespace tg
