// The working quantities derived from the parameter table.
#pragma once

#include "program/state.h"

namespace tg {

void quantities_a(State& s);  // after the dialogue: angles, helical conversion, r, rb, rho, zmin, xcrit
void quantities_b(State& s);  // after the boundary-radius screen: ra, rf, h

}  // namespace tg
