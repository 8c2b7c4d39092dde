// Small helpers for the tests that drive outside programs (tmux, xterm) and read the
// picture file.
#pragma once

#include <string>
#include <vector>

namespace tg::test {

// The standard output of a shell command line; empty when it failed.
std::string output_of(const std::string& command);
// Whether a program of that name is on the PATH.
bool on_path(const std::string& tool);
// The text as one word for the shell, in single quotes.
std::string quoted(const std::string& s);
// Compiles, with tic, a terminfo entry of a line-mode terminal without cursor
// addressing into `dir` (for the setting TERMINFO) and returns its TERM name; empty when
// that failed.
std::string terminfo_without_cursor_addressing(const std::string& dir);
// The screen's 640 x 200 pixels from a picture file, row by row (true for white); empty
// when it cannot be read or its repeated rows disagree.
std::vector<bool> read_picture(const std::string& path);

// The characters that a character view should show for the pixels of character row
// `row` (from 1) of such a picture, as UTF-8 with trailing blanks removed: braille
// with dots of 4 x 2 pixels numbered as braille numbers them, or quadrant blocks of
// 4 x 4 pixels. A dot or a quarter is ink when any of its pixels is.
std::string braille_row(const std::vector<bool>& on, int row);
std::string block_row(const std::vector<bool>& on, int row);

}  // namespace tg::test
