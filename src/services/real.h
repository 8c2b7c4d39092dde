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

class Real {
 public:
  constexpr Real() = default;
  // The store: round to the nearest single once; a fault or a value beyond the single
  // range ends the run here.
  explicit Real(Ext e, const Here& loc = Here::current());
  constexpr Real(const Real&) = default;
  constexpr Real& operator=(const Real&) = default;
  // The store into this quantity; a fault names it (see RunError::quantity).
  Real& operator=(Stored v);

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

// Arithmetic, in extended precision.
Ext operator+(Ext a, Ext b);
Ext operator-(Ext a, Ext b);
Ext operator*(Ext a, Ext b);
Ext operator/(Ext a, Ext b);
Ext operator-(Ext a);
// A negated quantity is exact: it stays a Real (so that -0.4_r is a constant too).
constexpr Real operator-(Real a) { return Real::exact(-a.value()); }

// Exact comparisons. A faulted operand ends the run.
bool operator==(Ext a, Ext b);
bool operator<(Ext a, Ext b);
inline bool operator!=(Ext a, Ext b) { return !(a == b); }
inline bool operator>(Ext a, Ext b) { return b < a; }
inline bool operator<=(Ext a, Ext b) { return !(b < a); }
inline bool operator>=(Ext a, Ext b) { return !(a < b); }

// The functions of the formulas.
Ext ABS(Ext a);
Ext square_root(Ext a);           // SQR: a negative operand is "Illegal function call"
Ext SIN(Ext a);                   // |a| above 2^31: "Illegal function call"
Ext COS(Ext a);
Ext TAN(Ext a);
Ext ATN(Ext a);
Ext power(Ext base, Ext exponent);  // base^exponent, the program uses exponent 2
Ext floor(Ext a);                 // the greatest whole number not above a

// Nearest whole number, ties to even, as a 16-bit integer; outside: "Overflow".
std::int16_t nearest_int(Ext a, const Here& loc = Here::current());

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
