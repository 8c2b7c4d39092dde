// What the terminal's terminfo entry says about it, read through ncurses.
#pragma once

namespace tg {

// Whether a terminal of this TERM moves its cursor where it is told: false when TERM is
// unset, empty or "dumb", or when its terminfo entry has no cursor addressing (cup).
// A TERM that terminfo does not know is taken to be an xterm-like terminal, as the
// terminal front-end assumes anyway.
bool addresses_cursor(const char* term);

}  // namespace tg
