// The graphics screen as a PNG file: 640 x 200, one bit per pixel (1 for white).
#pragma once

#include <string>

#include "services/screen.h"

namespace tg {

// Creates or replaces the file. Returns the reason of a failure, empty on success.
std::string write_picture(const Screen& s, const std::string& path);

}  // namespace tg
