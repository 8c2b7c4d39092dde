#include "platform/bitmap.h"

namespace tg {

Bitmap scaled_picture(const Screen& s, int cell_w, int cell_h, int first_row, int last_row) {
  Bitmap b;
  b.width = Screen::cols * cell_w;
  b.height = (last_row - first_row + 1) * cell_h;
  b.on.resize(static_cast<std::size_t>(b.width) * b.height);
  // Which model column each bitmap column shows (nearest neighbour).
  std::vector<int> source_x(static_cast<std::size_t>(b.width));
  for (int x = 0; x < b.width; ++x) source_x[x] = (x / cell_w) * 8 + (x % cell_w) * 8 / cell_w;
  for (int y = 0; y < b.height; ++y) {
    int sy = (first_row - 1 + y / cell_h) * 8 + (y % cell_h) * 8 / cell_h;
    std::uint8_t* row = &b.on[static_cast<std::size_t>(y) * b.width];
    for (int x = 0; x < b.width; ++x) row[x] = s.pixel(source_x[x], sy) ? 1 : 0;
  }
  return b;
}

}  // namespace tg
