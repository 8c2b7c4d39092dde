#include "platform/screen_painter.h"

#include <algorithm>

#include "platform/messages.h"
#include "platform/bitmap.h"
#include "platform/cell_render.h"
#include "platform/escapes.h"
#include "platform/kitty.h"
#include "platform/sixel.h"
#include "services/cp866.h"

namespace tg {

namespace {

template <class Row>
int last_nonblank(const Row& r) {
  for (int c = Screen::cols; c >= 1; --c)
    if (r[c - 1] != U' ') return c;
  return 0;
}

}  // namespace

// Nothing of what the terminal shows is known any more: a stop may have left it with
// other text and the cursor shown.
void ScreenPainter::set_display(const Display& d) {
  display_ = d;
  valid_ = false;
  cursor_on_ = -1;
}

bool ScreenPainter::pixels_for(const Screen& s) const {
  if (s.mode() != Screen::graphics) return false;
  if (display_.graphics == Graphics::kitty) return true;
  return display_.graphics == Graphics::sixel && display_.cell_w > 0 && display_.cell_h > 0;
}

// With sixel scrolling on (the default of xterm and of the terminals that follow it:
// mlterm, foot, WezTerm) an image that reaches the terminal's last row scrolls the
// terminal when it ends, so on a terminal of exactly 25 rows the picture's last row is
// drawn as characters.
int ScreenPainter::picture_rows() const {
  return display_.graphics == Graphics::sixel && display_.rows <= Screen::rows ? Screen::rows - 1 : Screen::rows;
}

void ScreenPainter::clear_all(std::string& out) {
  out += esc::cursor_home;
  out += esc::erase_screen;
  if (display_.graphics == Graphics::kitty) out += kitty_delete();
  for (Row& r : shown_) r.fill(U' ');
  trow_ = tcol_ = 1;
  picture_ = false;
}

void ScreenPainter::paint_picture(std::string& out, const Screen& s, int rows) {
  bool changed = !picture_;
  for (int y = 0; y < rows * 8 && !changed; ++y)
    for (int x = 0; x < Screen::width && !changed; ++x)
      changed = picture_bits_[y * Screen::width + x] != s.pixel(x, y);
  if (!changed) return;
  for (int y = 0; y < rows * 8; ++y)
    for (int x = 0; x < Screen::width; ++x) picture_bits_[y * Screen::width + x] = s.pixel(x, y);
  move_to(out, 1, 1);
  if (display_.graphics == Graphics::kitty) {
    int w = display_.cell_w > 0 ? display_.cell_w : 8, h = display_.cell_h > 0 ? display_.cell_h : 8;
    out += kitty_image(scaled_picture(s, w, h, 1, rows), Screen::cols, rows);
  } else {
    out += sixel_image(scaled_picture(s, display_.cell_w, display_.cell_h, 1, rows));
    // The image moves the cursor, and not to the same cell on every sixel terminal (to
    // the row of the image's last pixels, or to the row below it; xterm's choice also
    // depends on its settings). The next move is therefore absolute.
    trow_ = tcol_ = 0;
  }
  picture_ = true;
}

// When the text window has scrolled by k rows since the last paint, the terminal
// scrolls its rows 1 to 24 the same way (line feeds at the bottom of a scroll region),
// so that only the new rows are sent.
void ScreenPainter::scroll_window(std::string& out, const std::array<Row, Screen::rows>& want) {
  constexpr int window = Screen::window_rows;
  int best = 0, best_gain = 0;
  for (int k = 1; k < window; ++k) {
    int gain = 0;
    for (int r = 0; r + k < window; ++r)
      if (want[r] == shown_[r + k] && want[r] != shown_[r] && last_nonblank(want[r]) > 0) ++gain;
    if (gain > best_gain) best = k, best_gain = gain;
  }
  if (best_gain < 2) return;
  out += esc::scroll_region(1, window) + esc::cursor_to(window, 1) + std::string(best, '\n');
  out += esc::scroll_region_off;
  for (int r = 0; r < window; ++r) {
    if (r + best < window) shown_[r] = shown_[r + best];
    else shown_[r].fill(U' ');
  }
  trow_ = tcol_ = 1;  // resetting the margins homes the cursor
}

void ScreenPainter::paint_rows(std::string& out, const std::array<Row, Screen::rows>& want, int first) {
  if (first == 1) {
    bool all_blank = std::all_of(want.begin(), want.end(), [](const Row& r) { return last_nonblank(r) == 0; });
    int shown_rows = static_cast<int>(std::count_if(shown_.begin(), shown_.end(),
                                                    [](const Row& r) { return last_nonblank(r) > 0; }));
    if (all_blank && shown_rows > 2) {
      out += esc::erase_screen;
      for (Row& r : shown_) r.fill(U' ');
    }
    scroll_window(out, want);
  }
  for (int r = first; r <= Screen::rows; ++r) {
    const Row& w = want[r - 1];
    Row& sh = shown_[r - 1];
    int wl = last_nonblank(w), sl = last_nonblank(sh);
    for (int c = 1; c <= wl; ++c)
      if (w[c - 1] != sh[c - 1]) put(out, r, c, w[c - 1]);
    if (sl <= wl) continue;
    int stale = 0;
    for (int c = wl + 1; c <= sl; ++c) stale += sh[c - 1] != U' ';
    if (stale > 2) {  // erasing the rest of the row is shorter than writing blanks
      move_to(out, r, wl + 1);
      out += esc::erase_line_right;
      std::fill(sh.begin() + wl, sh.end(), U' ');
    } else {
      for (int c = wl + 1; c <= sl; ++c)
        if (sh[c - 1] != U' ') put(out, r, c, U' ');
    }
  }
}

void ScreenPainter::put(std::string& out, int row, int col, char32_t ch) {
  move_to(out, row, col);
  append_utf8(out, ch);
  shown_[row - 1][col - 1] = ch;
  tcol_ = col + 1;
}

void ScreenPainter::move_to(std::string& out, int row, int col) {
  if (trow_ == row && tcol_ == col) return;
  if (trow_ == row && tcol_ > 0 && col > tcol_) {
    // Forward on the same row: the cells in between again, when that is shorter.
    std::string between;
    for (int c = tcol_; c < col; ++c) append_utf8(between, shown_[row - 1][c - 1]);
    std::string forward = esc::cursor_forward(col - tcol_);
    out += between.size() <= forward.size() ? between : forward;
  } else if (col == 1 && trow_ > 0 && (row == trow_ || row == trow_ + 1)) {
    out += row == trow_ ? esc::carriage_return : esc::new_line;
  } else {
    out += esc::cursor_to(row, col);
  }
  trow_ = row;
  tcol_ = col;
}

std::string ScreenPainter::paint(const Screen& s) {
  std::string out;
  if (too_small()) {
    if (!too_small_shown_) {
      out = std::string(esc::cursor_home) + std::string(esc::erase_screen) + std::string(messages::terminal_too_small);
      too_small_shown_ = true;
      valid_ = false;
    }
    return out;
  }
  too_small_shown_ = false;
  bool pixels = pixels_for(s);
  // Everything anew at start, and on the way to and from the picture: no text stays
  // under the picture, and no pixels after it.
  if (!valid_ || picture_ != pixels) {
    if (!valid_) out += esc::attributes_off;
    clear_all(out);
    valid_ = true;
  }
  int first = 1;
  if (pixels) {
    first = picture_rows() + 1;
    paint_picture(out, s, first - 1);
  }
  std::array<Row, Screen::rows> want{};
  for (int r = first; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c) want[r - 1][c - 1] = cell_char(s, r, c, display_.cells);
  paint_rows(out, want, first);

  move_to(out, s.row(), std::min(s.col(), int(Screen::cols)));
  int on = s.cursor_shown() ? 1 : 0;
  if (on != cursor_on_) out += on ? esc::cursor_shown : esc::cursor_hidden;
  cursor_on_ = on;
  return out;
}

std::string ScreenPainter::report_position(const Screen& s) {
  std::string out;
  if (too_small()) return out;
  int row = s.row(), col = s.col();
  if (col <= Screen::cols) {
    move_to(out, row, col);
  } else if (display_.cols > Screen::cols) {
    move_to(out, row, col);  // the terminal has the column behind the screen
  } else {
    // Write the last cell again, so that the terminal's own wrap is pending as well.
    trow_ = 0;
    move_to(out, row, Screen::cols);
    if (!picture_) put(out, row, Screen::cols, shown_[row - 1][Screen::cols - 1]);
  }
  return out;
}

}  // namespace tg
