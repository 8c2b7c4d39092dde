// The graphics screen as a PNG file: 640 x 480, one bit per pixel (1 for white). The
// screen's 200 rows filled a 4:3 display, so the file repeats them, 12 rows for every 5
// (each two or three times), to look in any viewer as it did on the screen.
#pragma once

#include <string>
#include <vector>

#include "services/screen.h"

namespace tg {

inline constexpr int picture_file_width = Screen::width, picture_file_height = 480;

// The screen row that a row of the file repeats.
constexpr int screen_row_of(int file_row) { return file_row * Screen::height / picture_file_height; }

// Creates or replaces the file. Returns the reason of a failure, empty on success.
std::string write_picture(const Screen& s, const std::string& path);

// The picture file of a run (the setting TOOTHGN_PICTURE), for both front-ends: the
// picture is written each time a wait begins on the graphics screen. A failure is one
// line on standard error and the run goes on; while the terminal front-end draws on the
// terminal that standard error also goes to, the line would break into the screen, so
// it is held until the terminal is given back.
class PictureFile {
 public:
  explicit PictureFile(std::string path) : path_(std::move(path)) {}  // empty: no file
  ~PictureFile() { report_held(); }
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  void at_wait(const Screen& s, bool hold_report);
  // Writes the reports held back so far.
  void report_held();

 private:
  std::string path_;
  std::vector<std::string> held_;
};

}  // namespace tg
