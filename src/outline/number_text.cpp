#include "outline/number_text.h"

#include <charconv>

namespace tg {

std::string number_text(double v) {
  if (v == 0) return "0";  // also -0
  // Room for any double in fixed form: at most 309 digits before the point, or 324
  // after it.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

}  // namespace tg
