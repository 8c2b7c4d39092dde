// How a character-cell view shows the screen model: text cells as their characters,
// and on the graphics screen every cell without a written character as a character of
// its 8 x 8 pixels: braille (each dot a block of 4 columns x 2 rows) or, for the fonts
// of the Linux console, which have no braille, quadrant blocks (each quarter a block of
// 4 x 4). A dot or a quarter is ink when any of its pixels is set, so that a line one
// pixel thin never vanishes.
#pragma once

#include <optional>
#include <string>

#include "services/screen.h"

namespace tg {

// The characters that show a cell's pixels.
enum class CellView { braille, blocks };

// The view that a value of the setting TOOTHGN_GRAPHICS names ("braille", "blocks").
std::optional<CellView> cell_view_setting(const char* value);
// On a terminal: the view the setting names, else blocks on the Linux console
// (TERM=linux), else braille.
CellView terminal_cell_view(const char* setting, const char* term);
// In the snapshots of the stream front-end: the view the setting names, else braille.
CellView snapshot_cell_view(const char* setting);

// The braille character of one cell's pixels; a blank when none is set.
char32_t braille_cell(const Screen& s, int row, int col);
// The quadrant block character of one cell's pixels; a blank when none is set.
char32_t block_cell(const Screen& s, int row, int col);

char32_t cell_char(const Screen& s, int row, int col, CellView view = CellView::braille);
// One row in UTF-8, trailing blanks removed.
std::string row_text(const Screen& s, int row, CellView view = CellView::braille);

}  // namespace tg
