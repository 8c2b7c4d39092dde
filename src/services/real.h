// The numeric model. Every quantity is a Real: an IEEE single. Every expression is
// formed in Ext, the 80-bit extended type, and rounded once, when it is stored into a
// Real. Ext carries the first arithmetic fault met while forming it; the fault is
// raised at the store, with the address of the storing statement.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <source_location>

#include "services/run_error.h"
#include "services/trig_memo.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the 80-bit extended type with a 64-bit significand is required");
static_assert(std::numeric_limits<float>::is_iec559, "IEEE single precision is required");

namespace tg {

using Here = std::source_location;

class Ext {
 public:
  constexpr Ext() = default;
  constexpr Ext(int whole) : v_(whole) {}  // whole-number constants are exact
  constexpr explicit Ext(long double v, Err fault = Err::none) : v_(v), fault_(fault) {}
  Ext(double) = delete;  // decimal constants are reals: write them as 2.4_r

  constexpr long double value() const { return v_; }
  constexpr Err fault() const { return fault_; }

 private:
  long double v_ = 0;
  Err fault_ = Err::none;
};

class Real;

// A value on its way into a Real, with the place of the storing statement: the
// assignment `q = expr;` takes it, so that a fault raised there also knows the
// quantity `q` it was to be stored in.
struct Stored {
  Stored(Ext v, const Here& at = Here::current()) : e(v), loc(at) {}  // NOLINT: implicit on purpose
  Ext e;
  Here loc;
};

namespace detail {
// The rounding of a store into `into` (null: a value not yet stored in a quantity).
// Values from the midpoint above the largest single on round to infinity: overflow.
inline float stored(Ext e, const Here& loc, const void* into) {
  if (e.fault() != Err::none) [[unlikely]]
    raise(e.fault(), loc, into);
  if (!(std::fabs(e.value()) < 0x1.ffffffp127L)) [[unlikely]]
    raise(Err::overflow, loc, into);
  return static_cast<float>(e.value());
}
}  // namespace detail

class Real {
 public:
  constexpr Real() = default;
  // The store: round to the nearest single once; a fault or a value beyond the single
  // range ends the run here.
  explicit Real(Ext e, const Here& loc = Here::current()) : f_(detail::stored(e, loc, nullptr)) {}
  constexpr Real(const Real&) = default;
  constexpr Real& operator=(const Real&) = default;
  // The store into this quantity; a fault names it (see RunError::quantity).
  Real& operator=(Stored v) {
    f_ = detail::stored(v.e, v.loc, this);
    return *this;
  }

  static constexpr Real exact(float f) {
    Real r;
    r.f_ = f;
    return r;
  }
  static Real from_bits(std::uint32_t bits);

  constexpr float value() const { return f_; }
  constexpr operator Ext() const { return Ext(static_cast<long double>(f_)); }  // NOLINT

 private:
  float f_ = 0;
};

// Literals for the constants of the formulas: 2.4_r is the single nearest to 2.4.
constexpr Real operator""_r(long double v) { return Real::exact(static_cast<float>(v)); }
constexpr Real operator""_r(unsigned long long v) { return Real::exact(static_cast<float>(v)); }

// Arithmetic, in extended precision. These are the inner loop of every formula, so
// they stand here for the compiler to see through.
namespace detail {
inline Err first(Err a, Err b) { return a != Err::none ? a : b; }

// A result that left the extended range from finite operands is an overflow.
inline Ext checked(long double v, Ext a, Ext b) {
  Err f = first(a.fault(), b.fault());
  if (f == Err::none && !std::isfinite(v) && std::isfinite(a.value()) && std::isfinite(b.value())) [[unlikely]]
    f = Err::overflow;
  return Ext(v, f);
}

// A comparison with a faulted operand (the left or the right one) ends the run.
[[noreturn]] void equal_fault(Err left, Err right);
[[noreturn]] void less_fault(Err left, Err right);
}  // namespace detail

inline Ext operator+(Ext a, Ext b) { return detail::checked(a.value() + b.value(), a, b); }
inline Ext operator-(Ext a, Ext b) { return detail::checked(a.value() - b.value(), a, b); }
inline Ext operator*(Ext a, Ext b) { return detail::checked(a.value() * b.value(), a, b); }
inline Ext operator/(Ext a, Ext b) {
  Err f = detail::first(a.fault(), b.fault());
  if (f == Err::none && b.value() == 0) [[unlikely]]
    return Ext(0, a.value() == 0 ? Err::overflow : Err::division_by_zero);  // 0/0 is invalid
  return detail::checked(a.value() / b.value(), Ext(a.value(), f), b);
}
inline Ext operator-(Ext a) { return Ext(-a.value(), a.fault()); }
// A negated quantity is exact: it stays a Real (so that -0.4_r is a constant too).
constexpr Real operator-(Real a) { return Real::exact(-a.value()); }

// Exact comparisons. A faulted operand ends the run.
inline bool operator==(Ext a, Ext b) {
  if (a.fault() != Err::none || b.fault() != Err::none) [[unlikely]]
    detail::equal_fault(a.fault(), b.fault());
  return a.value() == b.value();
}
inline bool operator<(Ext a, Ext b) {
  if (a.fault() != Err::none || b.fault() != Err::none) [[unlikely]]
    detail::less_fault(a.fault(), b.fault());
  return a.value() < b.value();
}
inline bool operator!=(Ext a, Ext b) { return !(a == b); }
inline bool operator>(Ext a, Ext b) { return b < a; }
inline bool operator<=(Ext a, Ext b) { return !(b < a); }
inline bool operator>=(Ext a, Ext b) { return !(a < b); }

// The functions of the formulas. They stand here, as the arithmetic does, so that an
// argument goes to the library as the 80-bit value it is, not first copied as an Ext.
inline Ext ABS(Ext a) { return Ext(std::fabs(a.value()), a.fault()); }
// SQR: a negative operand is "Illegal function call".
inline Ext square_root(Ext a) {
  if (a.fault() != Err::none) return a;
  if (a.value() < 0) return Ext(0, Err::illegal_function_call);
  return Ext(std::sqrt(a.value()));
}
namespace detail {
// The trigonometric functions refuse an argument beyond 2^31: "Illegal function call".
inline constexpr long double trig_limit = 2147483648.0L;
inline Ext trig(Ext a, long double (*fn)(long double)) {
  if (a.fault() != Err::none) return a;
  if (std::fabs(a.value()) > trig_limit) return Ext(0, Err::illegal_function_call);
  return Ext(fn(a.value()));
}
}  // namespace detail
inline Ext SIN(Ext a) { return detail::trig(a, [](long double t) { return sinl(t); }); }
inline Ext COS(Ext a) { return detail::trig(a, [](long double t) { return cosl(t); }); }
// SIN and COS of one argument, where a formula needs both: the same two values (the
// library forms both from one reduction of the argument, as it does each alone).
struct SinCos {
  Ext sin, cos;
};
inline SinCos SIN_COS(Ext a) {
  if (a.fault() != Err::none) return {a, a};
  if (std::fabs(a.value()) > detail::trig_limit)
    return {Ext(0, Err::illegal_function_call), Ext(0, Err::illegal_function_call)};
  long double s, c;
  remembered_sincos(a.value(), &s, &c);
  return {Ext(s), Ext(c)};
}
inline Ext TAN(Ext a) { return detail::trig(a, remembered_tan); }
inline Ext ATN(Ext a) {
  if (a.fault() != Err::none) return a;
  return Ext(atanl(a.value()));
}
// base^exponent as 2^(exponent * log2(base)), formed in extended precision; the program
// uses exponent 2.
inline Ext power(Ext base, Ext exponent) {
  Err f = detail::first(base.fault(), exponent.fault());
  if (f != Err::none) return Ext(0, f);
  long double b = base.value(), e = exponent.value();
  if (e == 0) return Ext(1);
  if (b == 0) return e > 0 ? Ext(0) : Ext(0, Err::division_by_zero);
  bool negate = false;
  if (b < 0) {
    if (floorl(e) != e) return Ext(0, Err::illegal_function_call);
    negate = fmodl(e, 2) != 0;
    b = -b;
  }
  long double r = exp2l(e * log2l(b));
  if (!std::isfinite(r)) return Ext(0, Err::overflow);
  return Ext(negate ? -r : r);
}
inline Ext floor(Ext a) { return Ext(floorl(a.value()), a.fault()); }  // the greatest whole number not above a

// The nearest whole number, ties to even (the default rounding mode). rintl is one
// instruction; nearbyintl, which gives the same value, also saves and restores the
// inexact flag, which nothing reads.
inline long double nearest_whole(long double v) { return rintl(v); }

// Nearest whole number, ties to even, as a 16-bit integer; outside: "Overflow".
inline std::int16_t nearest_int(Ext a, const Here& loc = Here::current()) {
  if (a.fault() != Err::none) [[unlikely]]
    raise(a.fault(), loc);
  const long double n = nearest_whole(a.value());
  if (!(n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max())) [[unlikely]]
    raise(Err::overflow, loc);
  return static_cast<std::int16_t>(static_cast<double>(n));  // whole: exact, and no x87 rounding-mode switch
}

// A counted loop by the stepping rule: the limit and the step are stored once, the
// variable is stored after every addition, and the body runs while the variable has
// not passed the limit. Beyond the rule, the loop also ends when adding the step
// leaves the variable unchanged, or after `max_passes` passes, so that no computed
// step can make it run without end.
//
//   for (Counted loop(ry, Rl, ra + rstep, rstep, max_points); loop.next();) { ... }
class Counted {
 public:
  Counted(Real& var, Ext start, Ext limit, Ext step, int max_passes,
          const Here& loc = Here::current());
  bool next();  // true when the body is to run (again)

 private:
  bool in_range() const;
  Real& var_;
  Real limit_;
  Real step_;
  int max_passes_;
  int passes_ = 0;
  Here loc_;
};

}  // namespace tg
