#include "services/real.h"

#include <bit>

namespace tg {

namespace {

Err first(Err a, Err b) { return a != Err::none ? a : b; }

// A result that left the extended range from finite operands is an overflow.
Ext checked(long double v, Ext a, Ext b) {
  Err f = first(a.fault(), b.fault());
  if (f == Err::none && !std::isfinite(v) && std::isfinite(a.value()) && std::isfinite(b.value()))
    f = Err::overflow;
  return Ext(v, f);
}

void check_operand(Ext a, const Here& loc) {
  if (a.fault() != Err::none) raise(a.fault(), loc);
}

constexpr long double two_31 = 2147483648.0L;

// The rounding of a store into `into` (null: a value not yet stored in a quantity).
float stored(Ext e, const Here& loc, const void* into) {
  if (e.fault() != Err::none) raise(e.fault(), loc, into);
  // Values from the midpoint above the largest single on round to infinity: overflow.
  if (!(std::fabs(e.value()) < 0x1.ffffffp127L)) raise(Err::overflow, loc, into);
  return static_cast<float>(e.value());
}

}  // namespace

Real::Real(Ext e, const Here& loc) : f_(stored(e, loc, nullptr)) {}

Real& Real::operator=(Stored v) {
  f_ = stored(v.e, v.loc, this);
  return *this;
}

Real Real::from_bits(std::uint32_t bits) { return exact(std::bit_cast<float>(bits)); }

Ext operator+(Ext a, Ext b) { return checked(a.value() + b.value(), a, b); }
Ext operator-(Ext a, Ext b) { return checked(a.value() - b.value(), a, b); }
Ext operator*(Ext a, Ext b) { return checked(a.value() * b.value(), a, b); }

Ext operator/(Ext a, Ext b) {
  Err f = first(a.fault(), b.fault());
  if (f == Err::none && b.value() == 0)
    return Ext(0, a.value() == 0 ? Err::overflow : Err::division_by_zero);  // 0/0 is invalid
  return checked(a.value() / b.value(), Ext(a.value(), f), b);
}

Ext operator-(Ext a) { return Ext(-a.value(), a.fault()); }

bool operator==(Ext a, Ext b) {
  check_operand(a, Here::current());
  check_operand(b, Here::current());
  return a.value() == b.value();
}

bool operator<(Ext a, Ext b) {
  check_operand(a, Here::current());
  check_operand(b, Here::current());
  return a.value() < b.value();
}

Ext ABS(Ext a) { return Ext(std::fabs(a.value()), a.fault()); }

Ext square_root(Ext a) {
  if (a.fault() != Err::none) return a;
  if (a.value() < 0) return Ext(0, Err::illegal_function_call);
  return Ext(std::sqrt(a.value()));
}

namespace {
Ext trig(Ext a, long double (*fn)(long double)) {
  if (a.fault() != Err::none) return a;
  if (std::fabs(a.value()) > two_31) return Ext(0, Err::illegal_function_call);
  return Ext(fn(a.value()));
}
}  // namespace

Ext SIN(Ext a) { return trig(a, [](long double t) { return sinl(t); }); }
Ext COS(Ext a) { return trig(a, [](long double t) { return cosl(t); }); }
Ext TAN(Ext a) { return trig(a, [](long double t) { return tanl(t); }); }

Ext ATN(Ext a) {
  if (a.fault() != Err::none) return a;
  return Ext(atanl(a.value()));
}

// base^exponent as 2^(exponent * log2(base)), formed in extended precision.
Ext power(Ext base, Ext exponent) {
  Err f = first(base.fault(), exponent.fault());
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

Ext floor(Ext a) { return Ext(floorl(a.value()), a.fault()); }

std::int16_t nearest_int(Ext a, const Here& loc) {
  check_operand(a, loc);
  long double n = nearbyintl(a.value());  // ties to even in the default rounding mode
  if (!(n >= std::numeric_limits<std::int16_t>::min() && n <= std::numeric_limits<std::int16_t>::max()))
    raise(Err::overflow, loc);
  return static_cast<std::int16_t>(n);
}

Counted::Counted(Real& var, Ext start, Ext limit, Ext step, int max_passes, const Here& loc)
    : var_(var), limit_(Real(limit, loc)), step_(Real(step, loc)), max_passes_(max_passes), loc_(loc) {
  var_ = Stored(start, loc);
}

bool Counted::in_range() const {
  return step_.value() < 0 ? var_.value() >= limit_.value() : var_.value() <= limit_.value();
}

bool Counted::next() {
  if (passes_ > 0) {
    if (passes_ >= max_passes_) return false;
    Real before = var_;
    var_ = Stored(Ext(var_) + Ext(step_), loc_);
    if (var_.value() == before.value()) return false;  // the step cannot advance it
  }
  if (!in_range()) return false;
  ++passes_;
  return true;
}

}  // namespace tg
