// How a character-cell view shows the screen model: text cells as their characters,
// and on the graphics screen every cell without a written character as a braille
// character of its 8 x 8 pixels (each dot a block of 4 columns x 2 rows).
#pragma once

#include <string>

#include "services/screen.h"

namespace tg {

char32_t cell_char(const Screen& s, int row, int col);
// The braille character of one cell's pixels; a blank when none is set.
char32_t braille_cell(const Screen& s, int row, int col);
// One row in UTF-8, trailing blanks removed.
std::string row_text(const Screen& s, int row);

}  // namespace tg
