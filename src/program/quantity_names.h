// The names of the run's quantities, as the program writes them, found from where a
// quantity lives in the run state: a fault's report says which quantity was being
// stored.
#pragma once

#include <string>

#include "program/state.h"

namespace tg {

// "zmin", "Xpk(3)"; empty when `where` is no quantity of `s`.
std::string quantity_name(const State& s, const void* where);

}  // namespace tg
