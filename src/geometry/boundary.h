// The radius Rl of the circle of boundary points.
#pragma once

#include "app/state.h"

namespace tg {

void boundary_radius(State& s);

}  // namespace tg
