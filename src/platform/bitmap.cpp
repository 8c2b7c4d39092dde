#include "platform/bitmap.h"

namespace tg {

namespace {

// For each pixel along one side of a cell, the first and last pixel of the 8 in the
// screen block that it shows: the nearest one when the cell is at least 8 pixels wide,
// else all that it covers, so that thin lines do not vanish in a small cell.
struct Span {
  int first, last;
};
std::vector<Span> spans(int cell) {
  std::vector<Span> out(static_cast<std::size_t>(cell));
  for (int d = 0; d < cell; ++d) {
    if (cell >= 8) {
      out[d] = {d * 8 / cell, d * 8 / cell};
    } else {
      out[d] = {d * 8 / cell, ((d + 1) * 8 + cell - 1) / cell - 1};
    }
  }
  return out;
}

}  // namespace

Bitmap scaled_picture(const Screen& s, int cell_w, int cell_h, int first_row, int last_row) {
  Bitmap b;
  b.width = Screen::cols * cell_w;
  b.height = (last_row - first_row + 1) * cell_h;
  b.on.resize(static_cast<std::size_t>(b.width) * b.height);
  const std::vector<Span> across = spans(cell_w), down = spans(cell_h);
  for (int y = 0; y < b.height; ++y) {
    const int y0 = (first_row - 1 + y / cell_h) * 8;
    const Span dy = down[y % cell_h];
    std::uint8_t* row = &b.on[static_cast<std::size_t>(y) * b.width];
    for (int x = 0; x < b.width; ++x) {
      const int x0 = (x / cell_w) * 8;
      const Span dx = across[x % cell_w];
      bool on = false;
      for (int sy = y0 + dy.first; sy <= y0 + dy.last && !on; ++sy)
        for (int sx = x0 + dx.first; sx <= x0 + dx.last && !on; ++sx) on = s.pixel(sx, sy);
      row[x] = on ? 1 : 0;
    }
  }
  return b;
}

}  // namespace tg
