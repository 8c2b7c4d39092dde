#include "platform/cell_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/terminal_probe.h"
#include "support/binary.h"
#include "support/shell.h"

namespace tg {
namespace {

// The cell of these tests, away from the screen's edges so that its neighbours show
// whether ink leaks across.
constexpr int row = 5, col = 7;

// A graphics screen with pixels set in the cell, given as x, y within it.
Screen cell_with(std::initializer_list<std::pair<int, int>> pixels) {
  Screen s;
  s.set_mode(2);
  for (auto [x, y] : pixels) s.set_pixel((col - 1) * 8 + x, (row - 1) * 8 + y, true);
  return s;
}

void expect_neighbours_blank(const Screen& s, const std::string& what) {
  for (auto [r, c] : {std::pair{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}})
    EXPECT_EQ(block_cell(s, r, c), U' ') << what << " leaks into " << r << "," << c;
}

TEST(BlockCell, EveryPixelInksItsOwnQuarter) {
  // Upper left, upper right, lower left, lower right.
  const char32_t quarter[2][2] = {{U'\u2598', U'\u259D'}, {U'\u2596', U'\u2597'}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      Screen s = cell_with({{x, y}});
      const std::string what = "pixel " + std::to_string(x) + "," + std::to_string(y);
      EXPECT_EQ(block_cell(s, row, col), quarter[y / 4][x / 4]) << what;
      expect_neighbours_blank(s, what);
    }
  EXPECT_EQ(block_cell(cell_with({}), row, col), U' ');
}

TEST(BlockCell, EverySetOfQuartersHasItsCharacter) {
  // Each set as a picture of the quarters, upper row then lower row.
  const std::pair<const char*, char32_t> cases[] = {
      {"#.|..", U'\u2598'}, {".#|..", U'\u259D'}, {"##|..", U'\u2580'}, {"..|#.", U'\u2596'},
      {"#.|#.", U'\u258C'}, {".#|#.", U'\u259E'}, {"##|#.", U'\u259B'}, {"..|.#", U'\u2597'},
      {"#.|.#", U'\u259A'}, {".#|.#", U'\u2590'}, {"##|.#", U'\u259C'}, {"..|##", U'\u2584'},
      {"#.|##", U'\u2599'}, {".#|##", U'\u259F'}, {"##|##", U'\u2588'}};
  for (const auto& [picture, want] : cases) {
    // The quarters filled whole, and inked by a single pixel each (the one nearest the
    // cell's centre, the least that counts).
    Screen whole = cell_with({}), least = cell_with({});
    for (int q = 0; q < 4; ++q) {
      if (picture[q / 2 * 3 + q % 2] != '#') continue;
      const int qx = q % 2 * 4, qy = q / 2 * 4;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) whole.set_pixel((col - 1) * 8 + qx + x, (row - 1) * 8 + qy + y, true);
      least.set_pixel((col - 1) * 8 + (q % 2 ? 4 : 3), (row - 1) * 8 + (q / 2 ? 4 : 3), true);
    }
    EXPECT_EQ(block_cell(whole, row, col), want) << picture;
    EXPECT_EQ(block_cell(least, row, col), want) << picture;
    expect_neighbours_blank(whole, picture);
  }
}

TEST(CellView, WrittenCellsAndTheTextScreenShowTheirCharacters) {
  Screen s = cell_with({{0, 0}, {7, 7}});
  s.put_cell(row, col + 1, 0x8F);  // П in code page 866, over a cell with ink
  s.set_pixel(col * 8, (row - 1) * 8, true);
  EXPECT_EQ(cell_char(s, row, col, CellView::blocks), U'\u259A');
  EXPECT_EQ(cell_char(s, row, col, CellView::braille), U'\u2881');  // dots 1 and 8
  EXPECT_EQ(row_text(s, row, CellView::blocks), std::string(6, ' ') + "\u259AП");
  s.set_mode(1);
  s.put_cell(row, col, 'a');
  EXPECT_EQ(row_text(s, row, CellView::blocks), row_text(s, row, CellView::braille));
  EXPECT_EQ(row_text(s, row, CellView::blocks), std::string(6, ' ') + "a");
}

TEST(CellView, ChoiceBySettingAndTerminal) {
  struct Case {
    const char* setting;
    const char* term;
    CellView terminal, snapshot;
  } cases[] = {
      {nullptr, "xterm-256color", CellView::braille, CellView::braille},
      {nullptr, nullptr, CellView::braille, CellView::braille},
      {nullptr, "linux", CellView::blocks, CellView::braille},  // the snapshots stay as they were
      {"text", "linux", CellView::blocks, CellView::braille},   // the terminal's usual view
      {"sixel", "linux", CellView::blocks, CellView::braille},  // for what sixel leaves to characters
      {"braille", "linux", CellView::braille, CellView::braille},
      {"blocks", "xterm-256color", CellView::blocks, CellView::blocks},
      {"Blocks", "xterm-256color", CellView::braille, CellView::braille},  // not a value: ignored
      {"", "linux-16color", CellView::braille, CellView::braille},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.setting ? c.setting : "unset") + " on " + (c.term ? c.term : "no TERM");
    EXPECT_EQ(terminal_cell_view(c.setting, c.term), c.terminal) << what;
    EXPECT_EQ(snapshot_cell_view(c.setting), c.snapshot) << what;
  }
  // Either character view is a choice of characters, not of pixels: no terminal query.
  EXPECT_EQ(graphics_setting("braille"), Graphics::text);
  EXPECT_EQ(graphics_setting("blocks"), Graphics::text);
}

// The screens of a run through the stream front-end, each as its 25 rows.
std::vector<std::vector<std::string>> screens_of(const std::string& out) {
  std::vector<std::vector<std::string>> screens;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== screen ", 0) != 0) continue;
    screens.emplace_back();
    for (int r = 0; r < 25 && std::getline(in, line); ++r) screens.back().push_back(line);
  }
  return screens;
}

TEST(CellView, BuiltInPictureInBlocksCellForCell) {
  const std::string path = testing::TempDir() + "toothgn_blocks_picture.png";
  std::remove(path.c_str());
  const std::string answers = "n\n\n\n\n0\n";
  test::Process blocks = test::run_binary(answers, {{"TOOTHGN_GRAPHICS", "blocks"}, {"TOOTHGN_PICTURE", path}});
  test::Process usual = test::run_binary(answers, {{"TERM", "linux"}});
  EXPECT_EQ(blocks.status, 0);
  const std::vector<bool> picture = test::read_picture(path);
  std::remove(path.c_str());
  ASSERT_FALSE(picture.empty()) << "no picture file";

  const auto shown = screens_of(blocks.out), braille = screens_of(usual.out);
  ASSERT_EQ(shown.size(), 6u) << blocks.out;
  ASSERT_EQ(braille.size(), 6u) << usual.out;
  // The picture's screen: every row as the pixels say, but for the prompt's row.
  const std::vector<std::string>& screen = shown[2];
  int inked = 0;
  for (int r = 1; r <= 25; ++r) {
    if (r == 23) continue;
    EXPECT_EQ(screen[r - 1], test::block_row(picture, r)) << "row " << r;
    EXPECT_EQ(braille[2][r - 1], test::braille_row(picture, r)) << "row " << r;
    inked += !screen[r - 1].empty();
  }
  EXPECT_GE(inked, 12) << "the tooth fills half the screen";
  EXPECT_EQ(screen[22], std::string(32, ' ') + " Press any key.");
  // The text screens are the same in either view.
  for (int n : {0, 1, 3, 4, 5}) EXPECT_EQ(shown[n], braille[n]) << "screen " << n + 1;
}

}  // namespace
}  // namespace tg
