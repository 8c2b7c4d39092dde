// The terminal taken for the run and given back on every way out. Raw mode: no echo, no
// line editing, no signals from keys (Ctrl+C arrives as a key), no flow control and no
// output processing. Handlers of the terminating and the crash signals write the
// restore bytes set last and put the saved mode back before the process ends; a stop
// gives the terminal back until the run continues. Resizes and continues are reported
// through a pipe that the front-end's wait watches.
#pragma once

#include <string_view>

namespace tg {

struct WindowSize {
  int rows = 0, cols = 0;      // 0 when the size cannot be had
  int xpixel = 0, ypixel = 0;  // the text area in pixels; 0 when the terminal does not say
};
WindowSize window_size(int fd);

// Writes all of the bytes, retrying after signals; false when the terminal is gone.
bool write_all(int fd, std::string_view bytes);

// Takes the terminal: false when `in_fd` is no terminal whose mode can be set.
bool take_terminal(int in_fd, int out_fd);
// Writes the bytes, then gives the terminal back in the mode it had. Nothing after that.
void give_back_terminal(std::string_view bytes);
// The bytes that a signal ending the run writes before giving the terminal back (at most
// 200). Safe against a signal arriving while they are being replaced.
void set_signal_restore(std::string_view bytes);

// Readable when a signal came that the front-end should look at.
int signal_fd();
struct SignalEvents {
  bool resized = false;    // SIGWINCH
  bool continued = false;  // the run went on after a stop: the display must be drawn anew
};
// What came since the last call; empties the pipe.
SignalEvents take_signal_events();

}  // namespace tg
