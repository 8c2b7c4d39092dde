#include "services/printer.h"

#include <string>

#include "services/cp866.h"

namespace tg {

namespace {
void send(Machine& m, std::string_view bytes, const Here& loc) {
  PrinterDevice& dev = m.platform.printer();
  if (!m.printer_open) {
    if (Err e = dev.open(); e != Err::none) raise(e, loc);
    m.printer_open = true;
  }
  if (Err e = dev.write(bytes); e != Err::none) raise(e, loc);
}
}  // namespace

void printer_output(Machine& m) { m.to_printer = true; }

void printer_char(Machine& m, unsigned char ch, const Here& loc) {
  send(m, std::string_view(reinterpret_cast<const char*>(&ch), 1), loc);
  if (ch == '\r') {
    m.printer_col = 0;
  } else if (ch == '\b') {
    if (m.printer_col > 0) --m.printer_col;
  } else if (ch >= first_printable) {
    if (++m.printer_col >= printer_cols) printer_line_end(m, loc);
  }
}

void printer_line_end(Machine& m, const Here& loc) {
  send(m, "\r\n", loc);
  m.printer_col = 0;
}

void printer_close(Machine& m) {
  if (m.printer_open) m.platform.printer().close();
  m.printer_open = false;
}

}  // namespace tg
