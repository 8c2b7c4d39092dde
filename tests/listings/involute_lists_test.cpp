#include "listings/involute_lists.h"

#include <gtest/gtest.h>

#include "geometry/gear.h"
#include "geometry/quantities.h"
#include "support/scripted.h"

namespace tg {
namespace {

using test::Gear;
using test::sig;

// The involutes of a gear, with every array element preset to a mark so that the
// elements that were written show.
class InvolutesTest : public ::testing::Test {
 protected:
  static constexpr float mark = 12345;

  void compute(const Gear& g) {
    test::fill_table(s, g);
    working_quantities(s);
    for (Points* p : arrays())
      for (int i = 0; i <= 30; ++i) (*p)[i] = Real::exact(mark);
    compute_involutes(s, m);
  }
  std::array<Points*, 4> arrays() { return {&s.Xev, &s.Yev, &s.Xlv, &s.Ylv}; }
  // Indices 1 to n written, all others untouched.
  void expect_written(int n) {
    for (Points* p : arrays())
      for (int i = 0; i <= 30; ++i)
        EXPECT_EQ((*p)[i].value() != mark, i >= 1 && i <= n) << "index " << i;
  }

  State s;
  test::ScriptedPlatform platform;
  Machine m{platform};
};

TEST_F(InvolutesTest, BuiltInTableGivesElevenPointsEach) {
  compute(Gear{});
  EXPECT_EQ(sig(s.vstart, 8), -1.0267633);
  EXPECT_EQ(sig(s.vend, 7), 0.8581922);
  EXPECT_EQ(sig(s.vstep, 8), 0.18849555);
  EXPECT_EQ(s.nv.value(), 10);
  EXPECT_EQ(s.I.value(), 11);
  expect_written(11);

  // Shortened involute, from its own t1 and t2.
  EXPECT_EQ(sig(s.Xev[1], 6), -61.0124);
  EXPECT_EQ(sig(s.Yev[1], 6), 47.0583);
  EXPECT_EQ(sig(s.Xev[11], 6), 35.4750);
  EXPECT_EQ(sig(s.Yev[11], 6), 55.2101);

  // Lengthened involute: its t1 and t2 stay behind; its points lie at the parameters
  // derived from the shortened t1.
  EXPECT_EQ(sig(s.t1, 8), 30.128107);
  EXPECT_EQ(sig(s.t2, 7), 9.080983);
  EXPECT_EQ(sig(s.Xlv[1], 6), -40.2426);
  EXPECT_EQ(sig(s.Ylv[1], 5), 9.1332);
  EXPECT_EQ(sig(s.Xlv[11], 5), -7.0122);
  EXPECT_EQ(sig(s.Ylv[11], 6), 47.1763);
}

TEST_F(InvolutesTest, RoundingAboveTheLimitGivesTenPoints) {
  // With six teeth the sum after ten steps lands just above vend.
  compute(Gear{.z = 6_r});
  Real v = s.vstart;
  for (int k = 0; k < 10; ++k) v = v + s.vstep;
  ASSERT_GT(v.value(), s.vend.value());
  EXPECT_EQ(s.I.value(), 10);
  expect_written(10);
}

TEST_F(InvolutesTest, StepTooSmallToAdvanceTheParameterEndsTheCurve) {
  // A huge addendum puts vstart so far out that adding vstep leaves it unchanged.
  compute(Gear{.ha = 1e9_r});
  ASSERT_EQ(Real(s.vstart + s.vstep).value(), s.vstart.value());
  EXPECT_EQ(s.I.value(), 1);
  expect_written(1);
}

}  // namespace
}  // namespace tg
