// The formatted number with the mask "#####.#" of the coordinate lists: five digit
// places, the point and one decimal, rounded half up; wider "%" forms for values that
// do not fit.
#pragma once

#include <string>

#include "services/console.h"

namespace tg {

std::string mask_text(Real v);  // the characters the mask gives for v

// The field written character by character at the cursor (wrapping at column 80, no
// fit rule, no trailing blank), on the screen or the printer. The field is the last
// item of its output statement: it ends the statement, with a line end if asked for.
void formatted_number(Machine& m, Real v, End end, const Here& loc = Here::current());

}  // namespace tg
