// Coordinates in the CAD files: the shortest decimal that reads back to the same
// double, never in exponent form (not every CAD reader takes one).
#pragma once

#include <string>

namespace tg {

std::string number_text(double v);

}  // namespace tg
