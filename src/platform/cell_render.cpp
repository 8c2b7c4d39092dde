#include "platform/cell_render.h"

#include <string_view>

#include "services/cp866.h"

namespace tg {

std::optional<CellView> cell_view_setting(const char* value) {
  if (!value) return std::nullopt;
  std::string_view v(value);
  if (v == "braille") return CellView::braille;
  if (v == "blocks") return CellView::blocks;
  return std::nullopt;
}

CellView terminal_cell_view(const char* setting, const char* term) {
  if (auto view = cell_view_setting(setting)) return *view;
  return term && std::string_view(term) == "linux" ? CellView::blocks : CellView::braille;
}

CellView snapshot_cell_view(const char* setting) {
  return cell_view_setting(setting).value_or(CellView::braille);
}

namespace {

// The cell's pixels gathered into a grid of parts, each part `w` pixels wide and `h`
// high: bit[part row][part column] is set when any pixel of that part is.
template <int w, int h, std::size_t rows, std::size_t cols>
unsigned ink(const Screen& s, int row, int col, const unsigned (&bit)[rows][cols]) {
  static_assert(w * int(cols) == cell_pixels && h * int(rows) == cell_pixels, "the parts tile the cell");
  unsigned parts = 0;
  const int x0 = (col - 1) * cell_pixels, y0 = (row - 1) * cell_pixels;
  for (int y = 0; y < cell_pixels; ++y)
    for (int x = 0; x < cell_pixels; ++x)
      if (s.pixel(x0 + x, y0 + y)) parts |= bit[y / h][x / w];
  return parts;
}

}  // namespace

char32_t braille_cell(const Screen& s, int row, int col) {
  // Dot bits of the braille block, by dot row (0..3) and dot column (0..1).
  static constexpr unsigned bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  unsigned dots = ink<4, 2>(s, row, col, bit);
  return dots ? char32_t(0x2800 + dots) : U' ';
}

char32_t block_cell(const Screen& s, int row, int col) {
  // Quarter bits: upper left, upper right, lower left, lower right.
  static constexpr unsigned bit[2][2] = {{1, 2}, {4, 8}};
  // The block character of each set of quarters, indexed by their bits.
  static constexpr char32_t block[16] = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  return block[ink<4, 4>(s, row, col, bit)];
}

char32_t cell_char(const Screen& s, int row, int col, CellView view) {
  if (s.mode() == Screen::graphics && !s.written(row, col))
    return view == CellView::blocks ? block_cell(s, row, col) : braille_cell(s, row, col);
  std::uint8_t ch = s.cell(row, col);
  return ch < 32 ? U' ' : cp866_to_unicode(ch);
}

std::string row_text(const Screen& s, int row, CellView view) {
  std::string out;
  std::size_t keep = 0;
  for (int c = 1; c <= Screen::cols; ++c) {
    char32_t cp = cell_char(s, row, c, view);
    append_utf8(out, cp);
    if (cp != U' ') keep = out.size();
  }
  out.resize(keep);
  return out;
}

}  // namespace tg
