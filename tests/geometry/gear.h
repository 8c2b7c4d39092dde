// Helpers of the geometry tests: a parameter table filled as the dialogue would leave
// it, and a stored value shown to n significant digits.
#pragma once

#include <cstdlib>
#include <string>

#include "program/state.h"
#include "services/number_format.h"

namespace tg::test {

// The eight table values; the defaults are the built-in table.
struct Gear {
  Real m = 20_r, z = 10_r, alf = 20_r, ha = 1_r, c = .25_r, beta = 0_r, x = .416_r, dely = 0_r;
};

inline void fill_table(State& s, const Gear& g) {
  const Real values[] = {g.m, g.z, g.alf, g.ha, g.c, g.beta, g.x, g.dely};
  for (int i = 0; i < 8; ++i) s.table[static_cast<std::size_t>(i) + 1].value = values[i];
}

// The stored single rounded half up to n significant digits, the way the program shows
// numbers, read back as a double: compare it with the decimal written in full.
inline double sig(Real v, int n) {
  Digits d = round_digits(digits16(v.value()), n);
  if (d.d.empty()) return 0;
  std::string text = (v.value() < 0 ? "-0." : "0.") + d.d + "e" + std::to_string(d.E);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace tg::test
