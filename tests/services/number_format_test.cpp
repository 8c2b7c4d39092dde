/*
 * Checks three ways of turning a single into decimal text. The first is a padded print form of at
 * most seven digits, the second a digit string with a separate exponent that can be rounded
 * further, and the third the shortest text that reads back to the same bits. The last is also
 * compared with the standard library over thousands of repeated values.
 */
#include "services/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tg {
namespace {

TEST(NumberItem, FreeFormat) {
  // Plain notation holds while seven places suffice: .0000001 stays plain, but 0.00000015 would
  // need eight and becomes 1.5E-07.
  const std::pair<Real, const char*> cases[] = {
      {20_r, " 20 "},
      {0.25_r, " .25 "},
      {-0.25_r, "-.25 "},
      {0.416_r, " .416 "},
      {-12.5_r, "-12.5 "},
      {3_r, " 3 "},
      {100_r, " 100 "},
      {0_r, " 0 "},
      {Real::exact(-0.0f), " 0 "},
      {1234567_r, " 1234567 "},
      {12345678_r, " 1.234568E+07 "},
      {10000000_r, " 1E+07 "},
      {9999999.5_r, " 1E+07 "},  // the single is 9999999.5 exactly: 7 digits round up
      {9999999_r, " 9999999 "},
      {0.0000001_r, " .0000001 "},
      {0.00000015_r, " 1.5E-07 "},
      {0.00000001_r, " 1E-08 "},
      {123.4567_r, " 123.4567 "},
      {0.1_r, " .1 "},
      {1.0e20_r, " 1E+20 "},
      {-3.4028235e38_r, "-3.402823E+38 "},
      {1e-30_r, " 1E-30 "},
      {93.96928_r, " 93.96928 "},
      {45.000008_r, " 45.00001 "},
      {0.3490658_r, " .3490658 "},
      {Real::from_bits(0x40490FDA), " 3.141593 "},
  };
  for (auto [v, text] : cases) EXPECT_EQ(number_text(v), text) << v.value();
}

TEST(NumberItem, SubnormalSingle) {
  // Subnormals carry fewer significant bits, so the nearest single to 1e-40 already differs within
  // seven digits.
  EXPECT_EQ(number_text(Real::exact(1e-40f)), " 9.999946E-41 ");
}

TEST(Digits, SixteenDigitsRoundedHalfUp) {
  Digits d = digits16(0.1f);  // 0.100000001490116119384765625
  EXPECT_EQ(d.d, "1000000014901161");
  // The value is 0.d times ten to the E, so 0.1 has E 0 and 2.35 has E 1.
  EXPECT_EQ(d.E, 0);
  d = digits16(2.35f);  // 2.349999904632568359375
  EXPECT_EQ(d.d, "2349999904632568");
  EXPECT_EQ(d.E, 1);
  // 999.9999 cut to three digits carries into 1000: trailing zeros are dropped and E rises from 3
  // to 4.
  EXPECT_EQ(round_digits({"9999999", 3}, 3).d, "1");
  EXPECT_EQ(round_digits({"9999999", 3}, 3).E, 4);
}

TEST(ShortestDecimal, ReadsBackToTheSameSingle) {
  for (float f : {0.416f, 93.96928f, 1e-6f, 3.4028235e38f, 1.0f / 3, -0.0f}) {
    const std::string text = shortest_decimal(Real::exact(f));
    // Comparing bits tells -0 from 0, which == would not.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<std::uint32_t>(f))
        << text;
  }
  EXPECT_EQ(shortest_decimal(0.416_r), "0.416");
  EXPECT_EQ(shortest_decimal(1e-6_r), "1e-06");
}

// Each thread remembers the decimals it wrote: asked again, in any order, with far more
// values than it remembers (so that they take each other's places), and with values of
// the same bits but for one (0 and -0, the longest ones), it writes what it first did.
TEST(ShortestDecimal, ARememberedDecimalIsTheOneWrittenFirst) {
  std::vector<float> values{0.0f, -0.0f, -1.1754942e-38f, -3.4028235e38f, 1.4e-45f, 20.0f, 0.25f};
  std::mt19937 random(3);
  while (values.size() < 5000)
    if (const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random())); std::isfinite(f)) values.push_back(f);
  std::vector<std::string> first;
  for (float f : values) {
    char buf[64];
    // to_chars writes no terminating null, so the returned pointer marks the end.
    first.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
  }
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The middle pass runs backwards, from index 4999 to 0.
      const std::size_t k = pass == 1 ? values.size() - 1 - i : i;
      ASSERT_EQ(shortest_decimal(Real::exact(values[k])), first[k]) << k;
    }
}

}  // namespace
}  // namespace tg
