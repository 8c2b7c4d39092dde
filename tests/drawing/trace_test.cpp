#include "drawing/trace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/builtin_state.h"
#include "drawing/frame.h"

namespace tg {
namespace {

struct TraceTest : ::testing::Test {
  test::BuiltinRun run;
  State& s = run.s;
  Machine& m = run.m;
  void SetUp() override { draw_frame(s, m); }

  // Every even index and every index above `last` is still 0.
  void expect_only_odd_up_to(const Points& xs, const Points& ys, int last) {
    for (int i = 0; i < Points::size; ++i) {
      bool written = i % 2 == 1 && i <= last;
      EXPECT_EQ(xs[i].value() != 0, written) << i;
      EXPECT_EQ(ys[i].value() != 0, written) << i;
    }
  }
};

TEST_F(TraceTest, BuiltInTable) {
  trace_tooth(s, m);
  EXPECT_EQ(s.Npr.value(), 22);
  EXPECT_EQ(s.Npk.value(), 20);
  EXPECT_NEAR(s.Xpr[1].value(), -19.0059, 1e-4);
  EXPECT_NEAR(s.Ypr[1].value(), -6.2197, 1e-4);
  EXPECT_NEAR(s.Xpr[21].value(), -1.1587, 1e-4);
  EXPECT_NEAR(s.Ypr[21].value(), 30.0324, 1e-4);
  expect_only_odd_up_to(s.Xpr, s.Ypr, 21);
  expect_only_odd_up_to(s.Xpk, s.Ypk, 19);

  // Xmin and Ymin: the fillet point nearest the centre line is the third of its 20
  // (u = alf + 2 ustep), one that is not sampled (figures worked out in double).
  EXPECT_NEAR(s.Xmin.value(), 18.14271, 1e-4);
  EXPECT_NEAR(s.Ymin.value(), -10.96901, 1e-4);
  EXPECT_NEAR(s.Xpk[1].value(), -18.21139, 1e-4);  // the point after one step
  EXPECT_NEAR(s.Ypk[1].value(), -9.61953, 1e-4);
  for (int i = 1; i <= 19; i += 2) {
    EXPECT_LT(s.Xpk[i].value(), 0) << i;
    EXPECT_GT(std::fabs(s.Xpk[i].value()), s.Xmin.value()) << i;
  }
  // Index 19 holds the point after 19 steps, just above the root circle.
  EXPECT_LT(s.Ypk[19].value(), s.Ypk[1].value());
}

TEST_F(TraceTest, HelixAngle15GivesOneMoreFilletPoint) {
  test::BuiltinRun helical(6, 15_r);
  draw_frame(helical.s, helical.m);
  trace_tooth(helical.s, helical.m);
  EXPECT_EQ(helical.s.Npk.value(), 21);
  expect_only_odd_up_to(helical.s.Xpk, helical.s.Ypk, 19);  // 21 is not below N
}

// Each sampled point is a corner of its polyline on one side of the centre line and
// of the mirror polyline on the other.
TEST_F(TraceTest, SampledPointsLieOnBothSidesOfThePicture) {
  trace_tooth(s, m);
  auto lit = [&](Ext x, Ext y) { return m.screen.pixel(nearest_int(x), nearest_int(y)); };
  for (int i = 1; i <= 21; i += 2) {
    Ext across = s.Xpr[i] * s.scale, down = s.ypitch - s.Ypr[i] * s.scale / 2.4_r;
    EXPECT_TRUE(lit(320 - across, down)) << "right flank " << i;
    EXPECT_TRUE(lit(320 + across, down)) << "left flank " << i;
  }
  for (int i = 1; i <= 19; i += 2) {
    Ext across = s.Xpk[i] * s.scale, down = s.ypitch - s.Ypk[i] * s.scale / 2.4_r;
    EXPECT_TRUE(lit(across + 320, down)) << "left fillet " << i;
    EXPECT_TRUE(lit(320 - across, down)) << "right fillet " << i;
  }
  // The flanks' last points lie beyond the tip circle, above the tip arc (row 66).
  EXPECT_NEAR((s.ypitch - s.Ypr[21] * s.scale / 2.4_r).value(), 63.5, 0.05);
}

TEST_F(TraceTest, ZeroStepsTraceOnePointEach) {
  s.rstep = 0_r;
  s.xcrit = s.x;  // as after the boundary search: the curves start at u
  s.u = s.pi / 2;
  trace_tooth(s, m);
  EXPECT_EQ(s.Npr.value(), 1);
  EXPECT_EQ(s.Npk.value(), 1);
  EXPECT_NE(s.Xpr[1].value(), 0);  // the one point, never replaced
  EXPECT_NE(s.Xpk[1].value(), 0);
  expect_only_odd_up_to(s.Xpr, s.Ypr, 1);
  expect_only_odd_up_to(s.Xpk, s.Ypk, 1);
}

// Below 128 the step is 0.6 of a unit in the last place and advances the radius;
// from 128 on it is 0.3 of one and cannot.
TEST_F(TraceTest, AStepThatStopsAdvancingEndsTheLoop) {
  const float ulp = std::ldexp(1.0f, -17);
  s.Rl = Real::exact(128 - 3 * ulp);
  s.rstep = Real::exact(0.6f * ulp);
  s.ra = 130_r;
  trace_tooth(s, m);
  EXPECT_EQ(s.Npr.value(), 4);  // 128 - 3, - 2, - 1 units, then 128
  EXPECT_EQ(s.ry.value(), 128);
  expect_only_odd_up_to(s.Xpr, s.Ypr, 3);
}

// The flank loops can be given more points than the arrays hold (the transitional
// curves always have their range in 20 steps).
TEST_F(TraceTest, FlankLoopsEndAfter31Points) {
  s.ra = s.Rl + s.rstep * 40;  // 42 nominal points
  trace_tooth(s, m);
  EXPECT_EQ(s.Npr.value(), 31);
  EXPECT_NEAR(s.ry.value(), (s.Rl + s.rstep * 30).value(), 1e-3);  // the 31st point
  expect_only_odd_up_to(s.Xpr, s.Ypr, 29);
  EXPECT_EQ(s.Npk.value(), 20);
}

}  // namespace
}  // namespace tg
