// The formatted number with the mask "#####.#" of the coordinate lists.
#pragma once

#include <string>

#include "services/console.h"

namespace tg {

std::string mask_text(Real v);  // the characters the mask gives for v
void formatted_number(Machine& m, Real v, End end, const Here& loc = Here::current());

}  // namespace tg
