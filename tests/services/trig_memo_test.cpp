#include "services/trig_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace tg {
namespace {

// The same 80 bits, not only an equal value (a remembered -0 for +0 would compare equal).
bool same_bits(long double a, long double b) {
  unsigned char x[10], y[10];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  return std::memcmp(x, y, sizeof x) == 0;
}

// The angles of a table's fillets: the same few runs of them over and over, and between
// them angles that are asked once, more than the memory has places for, so that they
// take each other's places; with small angles and signed zeros, which are not kept.
std::vector<long double> table_of_angles() {
  std::vector<long double> angles;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<long double> anywhere(-7.0L, 7.0L);
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int gear = 0; gear < 400; ++gear) {
    for (long double alf : {0.349065850398865915L, 0.3581002226L}) {
      const long double step = (pi / 2 - alf) / 20;
      for (int k = 0; k <= 20; ++k) angles.push_back(alf + k * step);
    }
    for (int k = 0; k < 20; ++k) angles.push_back(anywhere(random));
  }
  for (long double x : {0.0L, -0.0L, 1e-300L, 0.78539816339744830L, 0.78539816339744831L, -0.785398163397448310L,
                        2147483648.0L, -2147483647.5L, std::nextafter(pi / 2, 0.0L), pi})
    angles.push_back(x);
  return angles;
}

TEST(RememberedTrig, GivesTheLibrarysVeryBitsForEveryAngleAskedAgainAndAgain) {
  const std::vector<long double> angles = table_of_angles();
  for (int pass = 0; pass < 2; ++pass) {
    for (long double x : angles) {
      long double s = 0, c = 0, s0 = 0, c0 = 0;
      remembered_sincos(x, &s, &c);
      sincosl(x, &s0, &c0);
      ASSERT_TRUE(same_bits(s, s0) && same_bits(c, c0)) << static_cast<double>(x);
      ASSERT_TRUE(same_bits(remembered_tan(x), tanl(x))) << static_cast<double>(x);
    }
  }
}

TEST(RememberedTrig, NotANumberIsNeverTakenForARememberedAngle) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  long double s = 0, c = 0;
  remembered_sincos(2.0L, &s, &c);
  remembered_sincos(nan, &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
  EXPECT_TRUE(std::isnan(remembered_tan(nan)));
}

TEST(RememberedTrig, EachThreadRemembersItsOwn) {
  const std::vector<long double> angles = table_of_angles();
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < angles.size(); i += 3) {
        long double s = 0, c = 0, s0 = 0, c0 = 0;
        remembered_sincos(angles[i], &s, &c);
        sincosl(angles[i], &s0, &c0);
        if (!same_bits(s, s0) || !same_bits(c, c0) || !same_bits(remembered_tan(angles[i]), tanl(angles[i])))
          ++wrong[static_cast<std::size_t>(t)];
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tg
