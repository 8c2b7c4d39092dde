// The printer stream: the rest of the current output statement goes to the printer
// device, opened on its first character, with its own column, CR LF line ends and the
// wrap after 80 characters.
#pragma once

#include "services/machine.h"
#include "services/real.h"

namespace tg {

// The printer's line: 80 characters, the width of the screen's rows.
inline constexpr int printer_cols = 80;

void printer_output(Machine& m);  // the current statement goes to the printer
void printer_char(Machine& m, unsigned char ch, const Here& loc);
void printer_line_end(Machine& m, const Here& loc);
void printer_close(Machine& m);  // at the end of the run

}  // namespace tg
