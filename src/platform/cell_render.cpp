#include "platform/cell_render.h"

#include "services/cp866.h"

namespace tg {

char32_t braille_cell(const Screen& s, int row, int col) {
  // Dot bits of the braille block, by dot row (0..3) and dot column (0..1).
  static constexpr unsigned bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  unsigned dots = 0;
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (s.pixel(x0 + x, y0 + y)) dots |= bit[y / 2][x / 4];
  return dots ? char32_t(0x2800 + dots) : U' ';
}

char32_t cell_char(const Screen& s, int row, int col) {
  if (s.mode() == 2 && !s.written(row, col)) return braille_cell(s, row, col);
  std::uint8_t ch = s.cell(row, col);
  return ch < 32 ? U' ' : cp866_to_unicode(ch);
}

std::string row_text(const Screen& s, int row) {
  std::string out;
  std::size_t keep = 0;
  for (int c = 1; c <= Screen::cols; ++c) {
    char32_t cp = cell_char(s, row, c);
    append_utf8(out, cp);
    if (cp != U' ') keep = out.size();
  }
  out.resize(keep);
  return out;
}

}  // namespace tg
