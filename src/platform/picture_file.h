// The graphics screen as a PNG file: 640 x 480, one bit per pixel (1 for white). The
// screen's 200 rows filled a 4:3 display, so the file repeats them, 12 rows for every 5
// (each two or three times), to look in any viewer as it did on the screen.
#pragma once

#include <string>

#include "services/screen.h"

namespace tg {

inline constexpr int picture_file_width = Screen::width, picture_file_height = 480;

// The screen row that a row of the file repeats.
constexpr int screen_row_of(int file_row) { return file_row * Screen::height / picture_file_height; }

// Creates or replaces the file. Returns the reason of a failure, empty on success.
std::string write_picture(const Screen& s, const std::string& path);

// The picture file of a run (the setting TOOTHGN_PICTURE), for both front-ends: the
// picture is written each time a wait begins on the graphics screen. A failure is one
// line for the front-end to report (on standard error, held while the terminal
// front-end draws there) and the run goes on.
class PictureFile {
 public:
  explicit PictureFile(std::string path) : path_(std::move(path)) {}  // empty: no file

  // The line that reports a failure, without its line end; empty when there was none.
  std::string at_wait(const Screen& s) const;

 private:
  std::string path_;
};

}  // namespace tg
