// The line editor of line input: one entry edited in place on the screen, from the
// cursor, until Enter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/machine.h"

namespace tg {

inline constexpr std::size_t max_entry = 255;  // characters of an entry

// What the soft-key line on row 25 shows while Ctrl+T has it on: the editing keys.
inline constexpr std::string_view soft_key_legend =
    "Ins вставка│Del,BS удалить│Esc стереть│Ctrl+стрелки по словам│Ctrl+End до конца";

// Edits one entry and returns it (code page 866) when Enter is pressed, leaving the
// cursor just behind the entry's last character. The entry starts empty, in overwrite
// mode; characters that pass column 80 continue on the next row, and a row below the
// text window is made by scrolling it. Only the cells that change are written.
// Ctrl+C or Ctrl+Break empties the key buffer and throws BreakRun.
std::string edit_line(Machine& m);

}  // namespace tg
