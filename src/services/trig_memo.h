// The long-double sine and cosine, and the tangent, of an angle beyond ±π/4,
// remembered by each thread. There the library first reduces the angle by multiples
// of π/2 to the full precision of its 64-bit mantissa, about a thousand instructions
// a call, while a table of gears asks for the same few angles over and over: the
// fillet's angles u run from the pressure angle to π/2 in the same steps for every
// gear of that pressure angle. A remembered value is the one the library gave for
// exactly that angle, so nothing computed changes.
#pragma once

#include <cmath>

namespace tg {

namespace detail {
// Below this the library reduces nothing and is as quick as a look in the memory.
inline constexpr long double quarter_pi = 0.785398163397448309615660845819875721L;
void remembered_sincos_beyond(long double x, long double* s, long double* c);
long double remembered_tan_beyond(long double x);
}  // namespace detail

inline void remembered_sincos(long double x, long double* s, long double* c) {
  if (std::fabs(x) > detail::quarter_pi)
    detail::remembered_sincos_beyond(x, s, c);
  else
    sincosl(x, s, c);
}

inline long double remembered_tan(long double x) {
  return std::fabs(x) > detail::quarter_pi ? detail::remembered_tan_beyond(x) : tanl(x);
}

}  // namespace tg
