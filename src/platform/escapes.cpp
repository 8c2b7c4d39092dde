#include "platform/escapes.h"

namespace tg::esc {

std::string cursor_to(int row, int col) {
  if (col == 1) return row == 1 ? std::string(cursor_home) : "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string cursor_forward(int n) { return "\x1b[" + (n > 1 ? std::to_string(n) : "") + "C"; }

std::string scroll_region(int top, int bottom) {
  return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

}  // namespace tg::esc
