// A two-colour bitmap in the kitty graphics protocol: the raw pixels (white on black),
// compressed and in base64, placed at the cursor over cols x rows cells without moving
// the cursor. One image id, so that a new picture replaces the old one.
#pragma once

#include <string>

#include "platform/bitmap.h"

namespace tg {

std::string kitty_image(const Bitmap& b, int cols, int rows);
// Removes the picture.
std::string kitty_delete();

std::string base64(const std::string& bytes);

}  // namespace tg
