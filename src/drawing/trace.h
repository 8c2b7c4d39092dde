// The flanks and transitional curves traced into the frame, and their sampled points.
#pragma once

#include "program/state.h"
#include "services/machine.h"

namespace tg {

void trace_tooth(State& s, Machine& m);

}  // namespace tg
