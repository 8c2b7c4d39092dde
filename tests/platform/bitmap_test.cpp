#include "platform/bitmap.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

TEST(Bitmap, EveryScreenBlockFillsOneCell) {
  Screen s;
  s.set_mode(2);
  s.set_pixel(0, 0, true);
  s.set_pixel(639, 199, true);
  s.set_pixel(9, 8, true);  // column 1 of the block in cell (2, 2)
  Bitmap same = scaled_picture(s, 8, 8, 1, 25);
  ASSERT_EQ(same.width, 640);
  ASSERT_EQ(same.height, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(same.at(x, y), s.pixel(x, y));

  Bitmap twice = scaled_picture(s, 16, 16, 1, 25);
  ASSERT_EQ(twice.width, 1280);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 1280; ++x) ASSERT_EQ(twice.at(x, y), s.pixel(x / 2, y / 2)) << x << "," << y;

  // A cell of 10 x 20: the rows start at the first row asked for.
  Bitmap rows = scaled_picture(s, 10, 20, 2, 25);
  EXPECT_EQ(rows.width, 800);
  EXPECT_EQ(rows.height, 24 * 20);
  int set = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) set += rows.at(x, y);
  EXPECT_GT(set, 0);               // the pixel of cell (2, 2) lands in that cell
  EXPECT_FALSE(rows.at(0, 0));     // pixel (0, 0) is in row 1, not drawn
  EXPECT_TRUE(rows.at(799, 479));  // the last pixel stays the last
}

TEST(Bitmap, ASmallCellKeepsThinLines) {
  Screen s;
  s.set_mode(2);
  for (int y = 0; y < 200; ++y) s.set_pixel(13, y, true);   // one pixel wide, upright
  for (int x = 0; x < 640; ++x) s.set_pixel(x, 101, true);  // one pixel high, across
  Bitmap small = scaled_picture(s, 6, 6, 1, 25);
  ASSERT_EQ(small.width, 480);
  int upright = 0, across = 0;
  for (int x = 0; x < 480; ++x) across += small.at(x, 101 * 6 / 8);
  for (int y = 0; y < 150; ++y) upright += small.at(13 * 6 / 8, y);
  EXPECT_EQ(across, 480);
  EXPECT_EQ(upright, 150);
}

}  // namespace
}  // namespace tg
