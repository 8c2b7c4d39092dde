#include "app/parameters.h"

#include <charconv>

#include "app/headless_run.h"
#include "program/builtin_data.h"
#include "services/item_parser.h"
#include "services/line_input.h"

namespace tg {

const Parameters& builtin_parameters() {
  static const Parameters builtin = [] {
    HeadlessPlatform platform;
    Machine m(platform, builtin_data());
    Parameters p;
    for (Real& v : p.values) {
      (void)read_data_text(m);  // the row's label
      v = read_data_number(m);
    }
    return p;
  }();
  return builtin;
}

std::optional<std::size_t> parameter_index(std::string_view name) {
  for (std::size_t i = 0; i < parameter_names.size(); ++i)
    if (parameter_names[i] == name) return i;
  return std::nullopt;
}

ReadValue read_value(std::string_view text) {
  Item<Real> item = parse_number(text, 0);
  if (item.ok && item.end == text.size()) return {item.value, {}};
  if (item.fault != Err::none) return {std::nullopt, std::string(message(item.fault))};
  return {std::nullopt, "not a number"};
}

std::string shortest_decimal(Real v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.value());
  (void)ec;  // a float always fits
  return std::string(buf, end);
}

std::string describe(const Parameters& p) {
  std::string text;
  for (std::size_t i = 0; i < parameter_names.size(); ++i) {
    if (i > 0) text += ' ';
    text += parameter_names[i];
    text += '=';
    text += shortest_decimal(p.values[i]);
  }
  return text;
}

}  // namespace tg
