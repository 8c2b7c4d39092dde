// The graphics screen as a PNG file: 640 x 200, one bit per pixel (1 for white).
#pragma once

#include <string>

#include "services/screen.h"

namespace tg {

// Creates or replaces the file. Returns the reason of a failure, empty on success.
std::string write_picture(const Screen& s, const std::string& path);

// The setting TOOTHGN_PICTURE: where the picture also goes, or empty.
std::string configured_picture_path();

// When a wait begins on the graphics screen and a path is set, the picture is written
// there. Returns the line that reports a failure, empty when there is none.
std::string picture_at_wait(const Screen& s, const std::string& path);

}  // namespace tg
