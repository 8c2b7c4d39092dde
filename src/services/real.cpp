#include "services/real.h"
#include <bit>
#include "services/trig_memo.h"

namespace tg {

namespace {

constexpr long double two_31 = 2147483648.0L;

// The addresses a comparison's faulted operand has always been reported at, one for
// each operand of each comparison, whatever has moved in this file since: scripts that
// compare a whole run's error report keep matching.
constexpr Address equal_left{0x126E, 0x00E8}, equal_right{0x126E, 0x00EC};
constexpr Address less_left{0x126E, 0x0100}, less_right{0x126E, 0x0104};

[[noreturn]] void operand_fault(Err left, Err right, Address at_left, Address at_right) {
  if (left != Err::none) throw RunError{left, at_left};
  throw RunError{right, at_right};
}

}  // namespace

namespace detail {
void equal_fault(Err left, Err right) { operand_fault(left, right, equal_left, equal_right); }
void less_fault(Err left, Err right) { operand_fault(left, right, less_left, less_right); }
}  // namespace detail

Real Real::from_bits(std::uint32_t bits) { return exact(std::bit_cast<float>(bits)); }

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
Ext TAN(Ext a) { return trig(a, remembered_tan); }

SinCos SIN_COS(Ext a) {
  if (a.fault() != Err::none) return {a, a};
  if (std::fabs(a.value()) > two_31) return {Ext(0, Err::illegal_function_call), Ext(0, Err::illegal_function_call)};
  long double s, c;
  remembered_sincos(a.value(), &s, &c);
  return {Ext(s), Ext(c)};
}

Ext ATN(Ext a) {
  if (a.fault() != Err::none) return a;
  return Ext(atanl(a.value()));
}

// base^exponent as 2^(exponent * log2(base)), formed in extended precision.
Ext power(Ext base, Ext exponent) {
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
