// The graphics screen with the scale, the placement and the five reference arcs.
#pragma once

#include "program/state.h"
#include "services/machine.h"

namespace tg {

void draw_frame(State& s, Machine& m);

// The screen row of the gear centre, (rf * scale) / row_divisor + root_row.
Real ycentre(const State& s);

}  // namespace tg
