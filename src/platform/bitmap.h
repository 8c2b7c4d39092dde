// The picture of the graphics screen scaled for a terminal: every 8 x 8 block of the
// 640 x 200 screen model becomes one character cell of cell_w x cell_h pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "services/screen.h"

namespace tg {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> on;  // one byte per pixel, row by row: 1 foreground, 0 background
  bool at(int x, int y) const { return on[static_cast<std::size_t>(y) * width + x] != 0; }
};

// Character rows first_row to last_row (counted from 1) of the picture.
Bitmap scaled_picture(const Screen& s, int cell_w, int cell_h, int first_row, int last_row);

}  // namespace tg
