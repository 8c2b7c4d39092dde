#include "services/real.h"
#include <bit>

namespace tg {

namespace {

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
