#include "drawing/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/builtin_state.h"
#include "services/console.h"

namespace tg {
namespace {

struct FrameTest : ::testing::Test {
  test::BuiltinRun run;
  State& s = run.s;
  Machine& m = run.m;
};

TEST_F(FrameTest, ScaleAndPlacementOfTheBuiltInTable) {
  locate(m, 5, 5);
  draw_frame(s, m);
  EXPECT_EQ(m.screen.mode(), 2);
  EXPECT_EQ(m.screen.row(), 1);
  EXPECT_FLOAT_EQ(s.h.value(), 45.000008f);
  EXPECT_FLOAT_EQ(s.scale.value(), 4.4444437f);
  EXPECT_NEAR(ycentre(s).value(), 304.30, 0.005);
  EXPECT_NEAR(s.ypitch.value(), 119.111, 0.0005);
  EXPECT_FLOAT_EQ(s.rstep.value(), 1.7175366f);
  // The root circle crosses the centre line at row 150, the tip circle 83 1/3 rows above.
  EXPECT_NEAR((ycentre(s) - s.rf * s.scale / 2.4_r).value(), 150, 1e-4);
  EXPECT_NEAR((ycentre(s) - s.ra * s.scale / 2.4_r).value(), 150 - 200 / 2.4, 1e-4);
}

TEST_F(FrameTest, FiveArcsAcrossOneAngularPitch) {
  draw_frame(s, m);
  // On the centre line, by the arc rules: centre row 304 and the vertical radii of
  // the rounded radii 570, 370, 444, 418 and 419 (base and boundary meet at 129).
  std::vector<int> centre_column;
  for (int y = 0; y < Screen::height; ++y)
    if (m.screen.pixel(320, y)) centre_column.push_back(y);
  EXPECT_EQ(centre_column, (std::vector<int>{66, 118, 129, 149}));

  // The tip arc is the widest; below row 145 only the root arc is drawn.
  int left = 640, right = -1, root_left = 640, root_right = -1;
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) {
      if (!m.screen.pixel(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      if (y >= 145) {
        root_left = std::min(root_left, x);
        root_right = std::max(root_right, x);
      }
    }
  EXPECT_NEAR(left, 144, 1);
  EXPECT_NEAR(right, 496, 1);
  EXPECT_NEAR(root_left, 206, 1);
  EXPECT_NEAR(root_right, 434, 1);
  EXPECT_EQ(left + right, 640);
  EXPECT_EQ(root_left + root_right, 640);
}

TEST_F(FrameTest, ZeroToothHeightIsADivisionByZero) {
  s.h = 0_r;
  try {
    draw_frame(s, m);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::division_by_zero);
  }
}

TEST_F(FrameTest, NegativeRadiusStopsThePicture) {
  s.h = -45_r;  // a negative scale: the first arc is refused and nothing is drawn
  try {
    draw_frame(s, m);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::illegal_function_call);
  }
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) ASSERT_FALSE(m.screen.pixel(x, y));
}

}  // namespace
}  // namespace tg
