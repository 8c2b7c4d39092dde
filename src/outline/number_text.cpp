#include "outline/number_text.h"

#include <charconv>

namespace tg {

std::string number_text(double v) {
  if (v == 0) return "0";  // also -0
  // Room for the longest fixed form of a double the outline holds (radii far below
  // 1e30, and digits down to the shortest round trip).
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

}  // namespace tg
