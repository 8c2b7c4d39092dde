// The control sequences the terminal front-end sends, each once, with what it does and
// which terminals know it. Unless a line says otherwise they are ECMA-48 or DEC VT100
// forms that every terminal the program runs on knows: xterm, VTE terminals, rxvt,
// kitty, tmux, screen and the Linux console.
#pragma once

#include <string>
#include <string_view>

namespace tg::esc {

// CUP: the cursor to a row and column counted from 1 (the 1s left out where they may be).
std::string cursor_to(int row, int col);
// CUF: the cursor forward on its row by n columns.
std::string cursor_forward(int n);
// CUP without parameters: the cursor to the top-left cell.
inline constexpr std::string_view cursor_home = "\x1b[H";

// ED 2: every cell blank; the cursor stays. With `cursor_home` first, a clean screen.
inline constexpr std::string_view erase_screen = "\x1b[2J";
// EL 0: the cells from the cursor to the end of its row blank.
inline constexpr std::string_view erase_line_right = "\x1b[K";
// SGR 0: no bold, underline, colour or inverse left on by a program before.
inline constexpr std::string_view attributes_off = "\x1b[0m";

// DECTCEM (VT220): the cursor shown or hidden. The Linux console, tmux and screen keep it
// too; the cursor is hidden while the screen waits for no line input.
inline constexpr std::string_view cursor_shown = "\x1b[?25h";
inline constexpr std::string_view cursor_hidden = "\x1b[?25l";

// DECSTBM: line feeds at the bottom row of the region scroll only rows top to bottom;
// setting it homes the cursor (on every terminal named above).
std::string scroll_region(int top, int bottom);
// DECSTBM without parameters: the whole screen scrolls again.
inline constexpr std::string_view scroll_region_off = "\x1b[r";

// C0 controls: the bell, and the start of the next row.
inline constexpr std::string_view bell = "\a";
inline constexpr std::string_view carriage_return = "\r";
inline constexpr std::string_view new_line = "\r\n";  // raw mode: no output processing adds the CR

// XTWINOPS 16 (xterm): the size of one character cell in pixels, answered as
// ESC [ 6 ; height ; width t. xterm and most terminals with sixel answer; the others
// ignore it. Asked only when the window size holds no pixels.
inline constexpr std::string_view ask_cell_size = "\x1b[16t";
// DA1: the primary device attributes, answered as ESC [ ? 62 ; 4 ; ... c, where 4 means
// sixel graphics. Every VT100-compatible terminal answers it, so it goes last and its
// answer ends the wait for answers.
inline constexpr std::string_view ask_device_attributes = "\x1b[c";

// DCS q: sixel graphics (the VT340, xterm -ti vt340, mlterm, foot, WezTerm, VTE built
// with sixel).
// Parameters 0;1;0: the aspect ratio given by the raster attributes that follow, the
// pixels not set left as they are, no grid size.
inline constexpr std::string_view sixel_begin = "\x1bP0;1;0q";
// APC G: the kitty graphics protocol (kitty and a few terminals that follow it). Keys,
// ';' and the payload follow.
inline constexpr std::string_view kitty_begin = "\x1b_G";
// ST: the end of a DCS or APC string.
inline constexpr std::string_view string_end = "\x1b\\";

}  // namespace tg::esc
