// Line input: the prompt and "? ", the line editor, and the parse of the entry as one
// text or one number, with "Redo from start" for a refused entry. Also the reader of
// the built-in data, which parses its items the same way.
#pragma once

#include <string>
#include <string_view>

#include "services/machine.h"
#include "services/real.h"

namespace tg {

// The prompt is in code page 866 and may be empty; the answer is asked for again until
// the entry is one item of the kind, followed by nothing.
std::string input_text(Machine& m, std::string_view prompt);
Real input_number(Machine& m, std::string_view prompt);

// The next item of the built-in data; past the last one "Out of DATA".
std::string read_data_text(Machine& m, const Here& loc = Here::current());
Real read_data_number(Machine& m, const Here& loc = Here::current());

}  // namespace tg
