#include "geometry/points.h"

#include <gtest/gtest.h>

#include "geometry/gear.h"
#include "geometry/quantities.h"

namespace tg {
namespace {

using test::sig;

class PointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::fill_table(s, test::Gear{});
    working_quantities(s);
    tooth_radii(s);
  }
  void involute_at(Real ry) {
    s.ry = ry;
    involute_point(s);
    involute_x(s);
  }
  // Yi is not stored by the program; it goes into the screen mapping as this value.
  Real Yi() const { return Real(COS(s.psiy) * s.ry - s.r); }
  void transitional_at(Real u) {
    s.u = u;
    transitional_point(s);
    transitional_radius(s);
  }
  State s;
};

TEST_F(PointsTest, InvoluteOnTheBaseCircle) {
  involute_at(s.rb);
  EXPECT_EQ(s.cosAy.value(), 1);
  for (Real v : {s.sinAy, s.tanAy, s.Ay, s.invAy}) EXPECT_EQ(v.value(), 0);
  EXPECT_EQ(sig(s.sy, 7), 38.01363);
}

TEST_F(PointsTest, InvoluteOnThePitchAndTipCircles) {
  involute_at(s.r);
  EXPECT_EQ(sig(s.sy, 7), 37.47239);
  EXPECT_EQ(sig(s.psiy, 7), 0.1873619);
  EXPECT_EQ(sig(s.Xi, 7), 18.62677);
  EXPECT_EQ(sig(Yi(), 7), -1.750096);

  involute_at(s.ra);
  EXPECT_EQ(sig(s.Xi, 7), 2.752518);
  EXPECT_EQ(sig(Yi(), 7), 28.29048);
}

TEST_F(PointsTest, TransitionalCurveAtItsUpperEndMeetsTheBoundaryCircle) {
  transitional_at(s.alf);
  EXPECT_EQ(sig(s.ac, 7), -29.68910);
  EXPECT_EQ(sig(s.bc, 7), -9.080983);
  EXPECT_EQ(sig(s.xr, 7), 22.54836);
  EXPECT_EQ(sig(s.yr, 7), 11.68);
  EXPECT_EQ(sig(s.phi, 7), 0.5463890);
  EXPECT_EQ(sig(s.Yf, 7), -7.864414);
  EXPECT_EQ(sig(s.Xf, 7), -18.47319);
  EXPECT_EQ(sig(s.ry, 7), 93.96928);

  // The flank at the same radius: the two curves do not meet there.
  involute_at(s.ry);
  EXPECT_EQ(sig(s.Xi, 7), 18.87749);
  EXPECT_EQ(sig(Yi(), 7), -7.946399);
}

TEST_F(PointsTest, TransitionalCurveAtItsLowerEndIsOnTheRootCircle) {
  transitional_at(Real(s.pi / 2));
  EXPECT_EQ(sig(s.xr, 7), 29.68910);
  EXPECT_EQ(sig(s.yr, 7), 16.68);
  EXPECT_EQ(sig(s.phi, 7), 0.2968911);
  EXPECT_EQ(sig(s.Xf, 7), -24.37516);
  EXPECT_EQ(sig(s.Yf, 7), -20.32520);
  EXPECT_EQ(sig(s.ry, 7), 83.32);
  EXPECT_EQ(s.ry.value(), s.rf.value());
}

TEST_F(PointsTest, InvoluteInsideTheBaseCircleIsAnIllegalCall) {
  s.ry = s.rb - 1;
  try {
    involute_point(s);
    ADD_FAILURE() << "no fault";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::illegal_function_call);
  }
}

}  // namespace
}  // namespace tg
