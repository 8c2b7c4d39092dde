// A two-colour bitmap as a sixel image (white on black, both drawn, so that it covers
// whatever stood there), for terminals that list sixel graphics in their attributes.
#pragma once

#include <string>

#include "platform/bitmap.h"

namespace tg {

// The whole device control string, from ESC P to the string terminator. The image is
// drawn at the cursor.
std::string sixel_image(const Bitmap& b);

}  // namespace tg
