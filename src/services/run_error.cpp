#include "services/run_error.h"

#include <cstdio>

namespace tg {

std::string_view message(Err e) {
  switch (e) {
    case Err::out_of_data: return "Out of DATA";
    case Err::illegal_function_call: return "Illegal function call";
    case Err::overflow: return "Overflow";
    case Err::subscript_out_of_range: return "Subscript out of range";
    case Err::division_by_zero: return "Division by zero";
    case Err::type_mismatch: return "Type mismatch";
    case Err::device_timeout: return "Device timeout";
    case Err::device_fault: return "Device fault";
    case Err::out_of_paper: return "Out of paper";
    case Err::device_io_error: return "Device I/O error";
    case Err::device_unavailable: return "Device unavailable";
    case Err::permission_denied: return "Permission denied";
    case Err::none: break;
  }
  return "Unprintable error";
}

// The segment stands for the source file (its base name, so that the address does not
// depend on where the project was built), the offset for the line of the call.
Address Address::of(const std::source_location& loc) {
  std::string_view path = loc.file_name();
  if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : path) h = (h ^ ch) * 16777619u;
  return Address{static_cast<std::uint16_t>(0x1000 | (h & 0x0FFF)),
                 static_cast<std::uint16_t>(loc.line() * 4)};
}

std::string Address::text() const {
  char buf[10];
  std::snprintf(buf, sizeof buf, "%04X:%04X", segment, offset);
  return buf;
}

void raise(Err e, const std::source_location& loc, const void* quantity) {
  throw RunError{e, Address::of(loc), quantity};
}

}  // namespace tg
