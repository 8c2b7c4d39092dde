// The names of the run's quantities, as the program writes them, found from where a
// quantity lives in the run state: a fault's report says which quantity was being
// stored.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "program/state.h"

namespace tg {

// "zmin", "Xpk(3)"; empty when `where` is no quantity of `s`.
std::string quantity_name(const State& s, const void* where);

// Every single and every point array of the state, with its name.
struct NamedReal {
  std::string_view name;
  Real State::*quantity;
};
struct NamedPoints {
  std::string_view name;
  Points State::*points;
};
std::span<const NamedReal> named_reals();
std::span<const NamedPoints> named_points();

}  // namespace tg
