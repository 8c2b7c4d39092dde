// A small terminal for tests: it carries out the control sequences that the terminal
// front-end sends (cursor moves, erasing, scroll regions, line feeds, UTF-8 text with
// the pending wrap) and keeps sixel and kitty images as the device strings they came
// in, with the cell where they were placed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tg::test {

class Vt {
 public:
  Vt(int rows, int cols, int cell_h = 16);

  void feed(std::string_view bytes);

  // A row as UTF-8, trailing blanks removed; rows and columns counted from 1.
  std::string row(int r) const;
  char32_t at(int r, int c) const { return cells_[r - 1][c - 1]; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool wrap_pending() const { return pending_; }
  bool cursor_shown() const { return shown_; }
  int scrolls() const { return scrolls_; }  // how often the whole screen scrolled up

  struct Image {
    std::string data;  // the whole string, introducer to terminator
    int row, col;      // where the cursor stood
  };
  std::vector<Image> images;
  std::vector<std::string> unknown;  // sequences the terminal did not know

 private:
  void print(char32_t ch);
  void line_feed();
  void scroll_up(int top, int bottom);
  void csi(std::string_view params, char final, bool is_private);
  void sixel_placed(int height_px);

  int rows_, cols_, cell_h_;
  std::vector<std::vector<char32_t>> cells_;
  int row_ = 1, col_ = 1;
  bool pending_ = false, shown_ = true;
  int top_ = 1, bottom_;
  int scrolls_ = 0;
  std::string partial_;  // bytes of a sequence or character not yet complete
};

}  // namespace tg::test
