// The item parser: one text or one number taken from the front of a line of items
// separated by commas. Line input parses its entry with it, and the built-in data its
// records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/real.h"
#include "services/run_error.h"

namespace tg {

// One parsed item. `end` is where the item stops: at the comma behind it or at the end
// of the line. An item that is followed by anything else is refused (`ok` false); a
// number may also be refused with a fault: Overflow or Type mismatch.
template <class T>
struct Item {
  T value{};
  std::size_t end = 0;
  bool ok = false;
  Err fault = Err::none;
};

// A text item, from position `pos` of `line` (code page 866): leading blanks, tabs and
// line feeds skipped; either a quoted text taken unchanged, or everything up to the
// next comma without its trailing blanks.
Item<std::string> parse_text(std::string_view line, std::size_t pos = 0);

// A number item, from position `pos`: blanks, tabs, line feeds and carriage returns are
// ignored throughout; sign, digits, point, exponent E or D, and one type character
// "!", "#", "%" or "&". Up to 18 significant digits count, further ones only scale the
// value; no digits at all give 0. The value is the decimal correctly rounded to the
// extended format, then to double, then to single.
Item<Real> parse_number(std::string_view line, std::size_t pos = 0);

}  // namespace tg
