#include "platform/screen_painter.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cell_render.h"
#include "support/vt.h"

namespace tg {
namespace {

// The terminal shows exactly the screen model: every cell, and the cursor.
void expect_shows(const test::Vt& vt, const Screen& s, const std::string& step) {
  for (int r = 1; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c)
      ASSERT_EQ(vt.at(r, c), cell_char(s, r, c)) << step << " at " << r << "," << c;
  EXPECT_EQ(vt.cursor_row(), s.row()) << step;
  EXPECT_EQ(vt.cursor_col(), std::min(s.col(), 80)) << step;
  EXPECT_EQ(vt.cursor_shown(), s.cursor_shown()) << step;
}

struct Painted {
  ScreenPainter painter;
  test::Vt vt;
  explicit Painted(int rows = 25, int cols = 80, Display d = {})
      : vt(rows, cols, d.cell_h > 0 ? d.cell_h : 16) {
    d.rows = rows;
    d.cols = cols;
    painter.set_display(d);
  }
  std::string paint(const Screen& s) {
    std::string out = painter.paint(s);
    vt.feed(out);
    return out;
  }
};

void write_text(Screen& s, std::string_view cp866) {
  for (unsigned char ch : cp866) s.put_char(ch);
}

TEST(ScreenPainter, RandomEditsAlwaysEndOnTheModel) {
  std::mt19937 rng(7);
  Painted p;
  Screen s;
  s.show_cursor(true);
  for (int step = 0; step < 400; ++step) {
    switch (rng() % 7) {
      case 0: s.set_cursor(1 + rng() % 25, 1 + rng() % 80); break;
      case 1:
      case 2: {
        std::string text(1 + rng() % 30, 'a' + static_cast<char>(rng() % 26));
        text[0] = static_cast<char>(0x80 + rng() % 128);  // a character of the upper half
        write_text(s, text);
        break;
      }
      case 3: s.line_end(); break;
      case 4: if (rng() % 10 == 0) s.clear(); break;
      case 5: s.show_cursor(rng() % 2); break;
      case 6: if (rng() % 8 == 0) s.set_mode(s.mode() == 0 ? 2 : 0); else s.set_pixel(rng() % 640, rng() % 200, true); break;
    }
    p.paint(s);
    expect_shows(p.vt, s, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(p.vt.scrolls(), 0);
  EXPECT_TRUE(p.vt.unknown.empty()) << p.vt.unknown.front();
}

TEST(ScreenPainter, OneChangedCellCostsAFewBytes) {
  Painted p;
  Screen s;
  for (int r = 1; r <= 24; ++r) {
    s.set_cursor(r, 1);
    write_text(s, "row of text, more text");
  }
  s.set_cursor(10, 40);
  p.paint(s);
  EXPECT_EQ(p.paint(s), "");  // nothing changed, nothing sent
  s.put_cell(10, 41, 'X');
  std::string out = p.paint(s);
  EXPECT_LE(out.size(), 12u) << out;  // move there, the character, move back
  expect_shows(p.vt, s, "one cell");
  // The next cell on the same row, with the cursor just behind it: no move at all.
  s.set_cursor(10, 41);
  p.paint(s);
  s.put_char('Y');
  EXPECT_EQ(p.paint(s), "Y");
}

TEST(ScreenPainter, ScrolledWindowUsesTheTerminalsScroll) {
  Painted p;
  Screen s;
  for (int r = 1; r <= 24; ++r) {
    s.set_cursor(r, 1);
    write_text(s, "line " + std::to_string(r) + " of a long list of coordinates");
  }
  s.set_cursor(25, 1);
  write_text(s, "row 25 stays");
  s.set_cursor(24, 1);
  p.paint(s);
  s.line_end();
  s.line_end();
  write_text(s, "new");
  std::string out = p.paint(s);
  expect_shows(p.vt, s, "after the scroll");
  EXPECT_LT(out.size(), 60u) << out;
  EXPECT_EQ(p.vt.row(25), "row 25 stays");
  EXPECT_EQ(p.vt.scrolls(), 0);  // only rows 1 to 24 moved
}

TEST(ScreenPainter, ClearedScreenIsOneErase) {
  Painted p;
  Screen s;
  for (int r = 1; r <= 25; ++r) {
    s.set_cursor(r, 1);
    write_text(s, "something on every row");
  }
  p.paint(s);
  s.clear();
  std::string out = p.paint(s);
  EXPECT_LE(out.size(), 8u) << out;
  expect_shows(p.vt, s, "cleared");
}

TEST(ScreenPainter, BraillePictureWithTheWrittenCells) {
  Painted p;
  Screen s;
  s.set_mode(2);
  for (int x = 0; x < 640; ++x) s.set_pixel(x, 100, true);
  s.set_cursor(24, 33);
  write_text(s, " Press any key. ");
  p.paint(s);
  expect_shows(p.vt, s, "picture");
  EXPECT_EQ(p.vt.at(13, 1), U'\u2824');  // pixel row 100: the third dot row of cell row 13
  EXPECT_TRUE(p.vt.images.empty());
}

TEST(ScreenPainter, TooSmallSaysSoOnceThenDrawsAllOnResize) {
  Painted p(24, 80);
  Screen s;
  write_text(s, "hello");
  std::string out = p.paint(s);
  EXPECT_NE(out.find("smaller than 80 x 25"), std::string::npos) << out;
  EXPECT_EQ(p.paint(s), "");
  test::Vt big(30, 100);
  p.painter.set_display(Display{30, 100});
  big.feed(p.painter.paint(s));
  EXPECT_EQ(big.row(1), "hello");
  EXPECT_EQ(big.row(2), "");
}

TEST(ScreenPainter, ReportPositionKeepsThePendingWrap) {
  for (int cols : {80, 100}) {
    Painted p(25, cols);
    Screen s;
    s.set_cursor(5, 71);
    write_text(s, "0123456789");  // ends in column 80: column 81, wrap pending
    ASSERT_EQ(s.col(), 81);
    p.paint(s);
    p.vt.feed(p.painter.report_position(s));
    p.vt.feed("*Break*");
    if (cols == 80) {
      EXPECT_EQ(p.vt.row(5).substr(70), "0123456789");
      EXPECT_EQ(p.vt.row(6), "*Break*");
    } else {
      EXPECT_EQ(p.vt.row(5).substr(70), "0123456789*Break*");
    }
  }
}

// The picture as pixels: where the image stands and how tall it is.
struct Placed {
  int row, col, width, height;
};
Placed sixel_placement(const test::Vt& vt) {
  const auto& img = vt.images.back();
  Placed out{img.row, img.col, 0, 0};
  std::sscanf(img.data.c_str() + img.data.find('"'), "\"1;1;%d;%d", &out.width, &out.height);
  return out;
}

TEST(ScreenPainter, SixelPictureLeavesTheLastRowToTextOnA25RowTerminal) {
  for (int rows : {25, 30}) {
    Painted p(rows, 80, Display{0, 0, 10, 20, Graphics::sixel});
    Screen s;
    s.set_mode(2);
    s.set_pixel(0, 199, true);
    s.set_cursor(24, 33);
    p.paint(s);
    ASSERT_EQ(p.vt.images.size(), 1u);
    Placed img = sixel_placement(p.vt);
    EXPECT_EQ(img.row, 1);
    EXPECT_EQ(img.col, 1);
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, rows == 25 ? 24 * 20 : 25 * 20);
    EXPECT_EQ(p.vt.at(25, 1), rows == 25 ? U'\u2840' : U' ');  // the last row in braille
    EXPECT_EQ(p.vt.scrolls(), 0);
    EXPECT_EQ(p.vt.cursor_row(), 24);
    // Unchanged: not sent again. Back on the text screen: the picture is erased.
    p.paint(s);
    EXPECT_EQ(p.vt.images.size(), 1u);
    s.set_mode(0);
    std::string out = p.paint(s);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  }
}

TEST(ScreenPainter, SixelNeedsTheCellSizeElseBraille) {
  Painted p(30, 80, Display{0, 0, 0, 0, Graphics::sixel});
  Screen s;
  s.set_mode(2);
  s.set_pixel(0, 0, true);
  p.paint(s);
  EXPECT_TRUE(p.vt.images.empty());
  EXPECT_EQ(p.vt.at(1, 1), U'\u2801');
}

TEST(ScreenPainter, KittyPictureCoversAll25Rows) {
  Painted p(25, 80, Display{0, 0, 9, 18, Graphics::kitty});
  Screen s;
  s.set_mode(2);
  s.set_pixel(5, 5, true);
  p.paint(s);
  ASSERT_FALSE(p.vt.images.empty());
  const std::string& first = p.vt.images.back().data;  // after the delete of an older picture
  EXPECT_NE(first.find("s=720,v=450,c=80,r=25"), std::string::npos) << first.substr(0, 80);
  EXPECT_NE(first.find("C=1"), std::string::npos);  // the cursor stays
  EXPECT_EQ(p.vt.at(25, 1), U' ');
}

}  // namespace
}  // namespace tg
