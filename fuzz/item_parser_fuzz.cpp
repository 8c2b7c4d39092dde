// The item parser fed random lines: it accepts only what an item may hold, and what it
// accepts reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/item_parser.h"

namespace {

bool number_char(char ch) {
  return std::strchr(" \t\n\r+-.0123456789eEdD!#%&", ch) != nullptr && ch != '\0';
}

void check_number(std::string_view line) {
  tg::Item<tg::Real> n = tg::parse_number(line);
  if (n.end > line.size()) std::abort();
  if (!n.ok) return;
  if (n.end < line.size() && line[n.end] != ',') std::abort();  // something behind it
  for (std::size_t i = 0; i < n.end; ++i)
    if (!number_char(line[i])) std::abort();  // a character no number may hold
  if (n.fault != tg::Err::none) std::abort();  // accepted with a fault
  // What it read, written with enough digits, reads back to the same single.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(n.value.value()));
  tg::Item<tg::Real> again = tg::parse_number(buf);
  if (!again.ok || again.value.value() != n.value.value()) std::abort();
}

void check_text(std::string_view line) {
  tg::Item<std::string> t = tg::parse_text(line);
  if (t.end > line.size()) std::abort();
  if (!t.ok) return;
  if (t.end < line.size() && line[t.end] != ',') std::abort();
  std::size_t first = line.find_first_not_of(" \t\n");
  bool quoted = first != std::string_view::npos && line[first] == '"';
  if (quoted) {
    if (t.value.find('"') != std::string::npos) std::abort();
    return;
  }
  if (t.value.find(',') != std::string::npos) std::abort();
  if (!t.value.empty() && t.value.back() == ' ') std::abort();
  // An unquoted text reads back as itself.
  if (!t.value.empty() && std::strchr(" \t\n\"", t.value[0]) == nullptr) {
    tg::Item<std::string> again = tg::parse_text(t.value);
    if (!again.ok || again.value != t.value) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  check_number(line);
  check_text(line);
  return 0;
}
