#include "services/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "services/console.h"
#include "support/scripted.h"

namespace tg {
namespace {

using Pixels = std::set<std::pair<int, int>>;

struct GraphicsTest : ::testing::Test {
  test::ScriptedPlatform platform;
  Machine m{platform};
  void SetUp() override { screen_mode(m, 2); }

  Pixels lit() const {
    Pixels p;
    for (int y = 0; y < Screen::height; ++y)
      for (int x = 0; x < Screen::width; ++x)
        if (m.screen.pixel(x, y)) p.insert({x, y});
    return p;
  }
  // A fresh picture: mode 0 and back clears it.
  void wipe() {
    screen_mode(m, 0);
    screen_mode(m, 2);
  }
};

Err error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.code;
  }
  return Err::none;
}

TEST_F(GraphicsTest, SetPointRoundsTiesToEvenAndClips) {
  pset(m, 639.5_r, 0, 1);  // 640: off the screen
  EXPECT_EQ(lit(), Pixels{});
  EXPECT_EQ(m.screen.last_x(), 640);  // still the last point
  pset(m, 638.5_r, 0, 1);
  pset(m, 100.5_r, 5, 1);
  pset(m, 101.5_r, 5, 1);
  pset(m, -0.5_r, 7, 1);
  EXPECT_EQ(lit(), (Pixels{{638, 0}, {100, 5}, {102, 5}, {0, 7}}));
  pset(m, 100, 5, 0);  // colour 0 is the background
  EXPECT_FALSE(m.screen.pixel(100, 5));
}

TEST_F(GraphicsTest, CoordinatesKeepTheLow16BitsAndOverflowBeyond32) {
  pset(m, 65536 + 100, 5 - 65536, 1);
  EXPECT_EQ(lit(), (Pixels{{100, 5}}));
  pset(m, 32768, 0, 1);  // -32768 after the wrap
  EXPECT_EQ(m.screen.last_x(), -32768);
  EXPECT_EQ(error_of([&] { pset(m, 3e9_r, 0, 1); }), Err::overflow);
  EXPECT_EQ(error_of([&] { line_to(m, 0, -3e9_r, 1); }), Err::overflow);
  EXPECT_EQ(error_of([&] { pset(m, Ext(1) / Ext(0), 0, 1); }), Err::division_by_zero);
}

TEST_F(GraphicsTest, LinesIncludeBothEnds) {
  pset(m, 10, 10, 1);
  line_to(m, 20, 10, 1);
  EXPECT_EQ(lit().size(), 11u);
  wipe();
  pset(m, 10, 10, 1);
  line_to(m, 10, 10, 1);
  EXPECT_EQ(lit(), (Pixels{{10, 10}}));
}

// The minor coordinate steps once the true line is a quarter pixel past it, and the
// line is always stepped from its end with the smaller x.
TEST_F(GraphicsTest, LineSteppingRule) {
  struct Case {
    int x0, y0, x1, y1;
    Pixels want;
  };
  const Pixels shallow{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}};
  const Pixels falling{{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
  const Pixels steep{{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}};
  const Case cases[] = {
      {0, 0, 8, 2, shallow}, {8, 2, 0, 0, shallow}, {0, 2, 8, 0, falling},
      {8, 0, 0, 2, falling}, {0, 0, 2, 8, steep},   {2, 8, 0, 0, steep},
      {5, 5, 8, 8, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
  };
  for (const Case& c : cases) {
    wipe();
    pset(m, c.x0, c.y0, 0);
    line_to(m, c.x1, c.y1, 1);
    EXPECT_EQ(lit(), c.want) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    EXPECT_EQ(m.screen.last_x(), c.x1);
    EXPECT_EQ(m.screen.last_y(), c.y1);
  }
}

TEST_F(GraphicsTest, LinesAreClippedToTheScreen) {
  pset(m, 320, 100, 1);
  line_to(m, 1000, 100, 1);
  Pixels p = lit();
  EXPECT_EQ(p.size(), 320u);
  EXPECT_EQ(*p.begin(), std::make_pair(320, 100));
  EXPECT_EQ(*p.rbegin(), std::make_pair(639, 100));
  EXPECT_EQ(m.screen.last_x(), 1000);  // the last point is the unclipped end

  // The crossing of the left edge lies at y = 12.5 and rounds away from zero to 13;
  // the rest is stepped from there.
  wipe();
  pset(m, 10, 10, 0);
  line_to(m, -10, 15, 1);
  EXPECT_EQ(lit(), (Pixels{{0, 13}, {1, 12}, {2, 12}, {3, 12}, {4, 12}, {5, 11},
                           {6, 11}, {7, 11}, {8, 10}, {9, 10}, {10, 10}}));

  // Wholly outside: nothing.
  wipe();
  pset(m, -5, -5, 1);
  line_to(m, 700, -1, 1);
  line_to(m, 700, 300, 1);
  EXPECT_EQ(lit(), Pixels{});
}

TEST_F(GraphicsTest, ModeChangeClearsAndResetsTheLastPoint) {
  pset(m, 5, 5, 1);
  locate(m, 10, 10);
  screen_mode(m, 2);  // already the mode: nothing happens
  EXPECT_TRUE(m.screen.pixel(5, 5));
  EXPECT_EQ(m.screen.row(), 10);
  screen_mode(m, 0);
  EXPECT_EQ(m.screen.mode(), 0);
  EXPECT_EQ(m.screen.row(), 1);
  EXPECT_EQ(m.screen.col(), 1);
  EXPECT_EQ(test::row(m.screen, 1), "");
  screen_mode(m, 2);
  EXPECT_EQ(lit(), Pixels{});
  line_to(m, 320, 100, 1);  // from the centre, where mode 2 put the last point
  EXPECT_EQ(lit(), (Pixels{{320, 100}}));
  EXPECT_EQ(error_of([&] { screen_mode(m, 1); }), Err::illegal_function_call);
}

TEST_F(GraphicsTest, DrawingInTextModeIsRefused) {
  screen_mode(m, 0);
  EXPECT_EQ(error_of([&] { pset(m, 1, 1, 1); }), Err::illegal_function_call);
  EXPECT_EQ(error_of([&] { line_to(m, 1, 1, 1); }), Err::illegal_function_call);
  EXPECT_EQ(error_of([&] { arc(m, 1, 1, 5, 3, 0, 1); }), Err::illegal_function_call);
}

// Radius 4 by hand: L = 3; the midpoint steps (0,4), (1,4), (2,3), (3,3); vertical
// offsets 0, 0, 1, 1 for 0 to 3 and 2 for 4.
TEST_F(GraphicsTest, SmallArcsByHand) {
  const Ext two_pi = 6.2831855_r;
  arc(m, 100, 50, 4, 3, 0, two_pi);
  Pixels circle;
  for (auto [dx, dy] : {std::pair{4, 0}, {0, 2}, {1, 2}, {2, 1}, {3, 1}})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) circle.insert({100 + sx * dx, 50 + sy * dy});
  EXPECT_EQ(circle.size(), 16u);
  EXPECT_EQ(lit(), circle);
  EXPECT_EQ(m.screen.last_x(), 100);
  EXPECT_EQ(m.screen.last_y(), 50);

  wipe();
  arc(m, 100, 50, 4, 3, 0, 1.5707964_r);  // the first quadrant, positions 0 to 6
  EXPECT_EQ(lit(), (Pixels{{104, 50}, {103, 49}, {102, 49}, {101, 48}, {100, 48}}));

  wipe();
  arc(m, 100, 50, 0.4_r, 3, 0, two_pi);  // radius 0: the centre
  EXPECT_EQ(lit(), (Pixels{{100, 50}}));
}

TEST_F(GraphicsTest, ArcOfRadius100AroundTheTop) {
  const Ext pi = 3.1415925_r;
  arc(m, 320, 100, 100, 3, pi / 2 - pi / 10, pi / 2 + pi / 10);
  Pixels p = lit();
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(p.count({320, 58}));  // vertical radius 42
  int top = 200, bottom = 0, left = 640, right = 0;
  for (auto [x, y] : p) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_EQ(top, 58);
  EXPECT_LE(bottom, 62);
  EXPECT_EQ(left + right, 640);  // symmetric about the vertical
  EXPECT_NEAR(right - 320, 31, 1);  // 100 sin(pi/10)
}

TEST_F(GraphicsTest, NegativeAngleAddsItsRadiusLine) {
  const Ext pi = 3.1415925_r;
  arc(m, 320, 100, 100, 3, -(pi / 2), pi);
  for (int y = 58; y <= 100; ++y) EXPECT_TRUE(m.screen.pixel(320, y)) << y;
  EXPECT_TRUE(m.screen.pixel(220, 100));   // the left-hand point
  EXPECT_FALSE(m.screen.pixel(420, 100));  // the right-hand point is not on the arc
  EXPECT_FALSE(m.screen.pixel(321, 58));   // right of the top: before the start
  EXPECT_TRUE(m.screen.pixel(319, 58));
  EXPECT_EQ(m.screen.last_x(), 320);
  EXPECT_EQ(m.screen.last_y(), 100);

  // A negative end angle: the line goes to the end.
  wipe();
  arc(m, 320, 100, 100, 3, 0, -(pi / 2));
  for (int y = 58; y <= 100; ++y) EXPECT_TRUE(m.screen.pixel(320, y)) << y;
  EXPECT_TRUE(m.screen.pixel(420, 100));
  EXPECT_FALSE(m.screen.pixel(220, 100));
  EXPECT_FALSE(m.screen.pixel(319, 58));
}

TEST_F(GraphicsTest, ArcAcrossAngleZeroAndClipped) {
  // From 7/4 pi through 0 to 1/4 pi: the right-hand part only.
  const Ext pi = 3.1415925_r;
  arc(m, 320, 100, 40, 3, pi * 7 / 4, pi / 4);
  for (auto [x, y] : lit()) EXPECT_GE(x, 320 + 27) << x << "," << y;
  EXPECT_TRUE(m.screen.pixel(360, 100));

  // The centre below the screen: only the visible top is drawn.
  wipe();
  arc(m, 320, 304, 570, 3, 0, pi);
  Pixels p = lit();
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(p.count({320, 304 - 238}));  // 107 * 570 / 256 = 238.2
}

TEST_F(GraphicsTest, ArcArgumentErrors) {
  struct Case {
    Ext radius, start, end;
    Err want;
  };
  const Case cases[] = {
      {-1, 0, 1, Err::illegal_function_call},
      {-0.25_r, 0, 1, Err::illegal_function_call},
      {32767.5_r, 0, 1, Err::overflow},  // rounds to 32768
      {1e9_r, 0, 1, Err::overflow},
      {10, 6.283186_r, 1, Err::illegal_function_call},
      {10, 0, -6.283186_r, Err::illegal_function_call},
      {10, -6.2831855_r, 6.2831855_r, Err::none},
      {32767.4_r, 0, 1, Err::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of([&] { arc(m, 320, 100, c.radius, 3, c.start, c.end); }), c.want)
        << c.radius.value() << " " << c.start.value() << " " << c.end.value();
}

// A font whose glyph of character c has every row equal to c, with an empty blank.
Font stripes() {
  Font f;
  for (int c = 0; c < 256; ++c) f[c].fill(static_cast<std::uint8_t>(c));
  f[' '].fill(0);
  return f;
}

TEST_F(GraphicsTest, TextReplacesTheCellsPixels) {
  const Font font = stripes();
  m.screen.set_font(&font);
  for (int x = 0; x < 24; ++x) pset(m, x, 3, 1);
  locate(m, 1, 2);
  text_item(m, "\x81 ", End::none);  // 1000 0001, then a blank
  for (int x = 8; x < 24; ++x) {
    bool want = x == 8 || x == 15;
    for (int y = 0; y < 8; ++y) EXPECT_EQ(m.screen.pixel(x, y), want) << x << "," << y;
  }
  EXPECT_TRUE(m.screen.pixel(7, 3));  // the cell before is untouched
  EXPECT_TRUE(m.screen.written(1, 2));
  EXPECT_TRUE(m.screen.written(1, 3));
  EXPECT_FALSE(m.screen.written(1, 1));

  // Without a font the characters stay in the cells and the pixels are left blank.
  m.screen.set_font(nullptr);
  pset(m, 40, 4, 1);
  locate(m, 1, 6);
  text_item(m, "A", End::none);
  EXPECT_FALSE(m.screen.pixel(40, 4));
  EXPECT_EQ(m.screen.cell(1, 6), 'A');
  EXPECT_TRUE(m.screen.written(1, 6));
}

TEST_F(GraphicsTest, LineEndOnRow24LiftsThePictureBy8) {
  for (int y : {7, 8, 100, 183, 184, 191, 192, 199}) pset(m, y, y, 1);
  locate(m, 24, 33);
  text_item(m, "x", End::line);
  EXPECT_EQ(lit(), (Pixels{{8, 0}, {100, 92}, {183, 175}, {184, 176}, {191, 183}, {192, 192}, {199, 199}}));
  EXPECT_TRUE(m.screen.written(23, 33));  // the text went up with its row
  EXPECT_FALSE(m.screen.written(24, 33));
  EXPECT_EQ(m.screen.row(), 24);
}

}  // namespace
}  // namespace tg
