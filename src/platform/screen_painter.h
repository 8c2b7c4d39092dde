// The diffing renderer of the terminal front-end: it remembers what the terminal shows
// and turns the screen model into the few bytes that bring the terminal up to date:
// changed cells only, cursor moves only where needed, the terminal's own scroll when
// the text window has scrolled, and on the graphics screen the picture as pixels when
// the terminal can show them. The 80 x 25 screen stands at the terminal's top-left.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "platform/cell_render.h"
#include "platform/terminal_probe.h"
#include "services/screen.h"

namespace tg {

// The terminal the painter draws on.
struct Display {
  int rows = Screen::rows, cols = Screen::cols;  // its size in characters
  int cell_w = 0, cell_h = 0;                    // one cell in pixels; 0 when unknown
  Graphics graphics = Graphics::text;
  CellView cells = CellView::braille;            // the character view of pixels
};

class ScreenPainter {
 public:
  // A new display (at start, after a resize): everything is drawn again.
  void set_display(const Display& d);
  const Display& display() const { return display_; }
  bool too_small() const { return display_.rows < Screen::rows || display_.cols < Screen::cols; }

  // The bytes that make the terminal show `s`, leaving the terminal's cursor at the
  // screen's cursor, shown or hidden as the screen says. When the terminal is too
  // small, one line saying so instead.
  std::string paint(const Screen& s);
  // The cursor placed for the output that follows the run, at the screen's cursor; a
  // pending wrap (column 81) is made pending on the terminal too.
  std::string report_position(const Screen& s);

 private:
  using Row = std::array<char32_t, Screen::cols>;
  using Picture = std::bitset<Screen::width * Screen::height>;

  bool pixels_for(const Screen& s) const;
  int picture_rows() const;
  void clear_all(std::string& out);
  void paint_picture(std::string& out, const Screen& s, int rows);
  void scroll_window(std::string& out, const std::array<Row, Screen::rows>& want);
  void paint_rows(std::string& out, const std::array<Row, Screen::rows>& want, int first);
  void put(std::string& out, int row, int col, char32_t ch);
  void move_to(std::string& out, int row, int col);

  Display display_;
  std::array<Row, Screen::rows> shown_{};
  bool valid_ = false;    // shown_ holds what the terminal shows
  int trow_ = 0, tcol_ = 0;  // the terminal's cursor; 0 when unknown, column 81 behind column 80
  int cursor_on_ = -1;    // the terminal's cursor shown (1), hidden (0) or unknown
  bool picture_ = false;  // the picture is shown as pixels
  Picture picture_bits_;
  bool too_small_shown_ = false;
};

}  // namespace tg
