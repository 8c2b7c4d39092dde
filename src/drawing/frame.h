// The graphics screen with the scale, the placement and the five reference arcs.
#pragma once

#include "app/state.h"
#include "services/machine.h"

namespace tg {

void draw_frame(State& s, Machine& m);

}  // namespace tg
