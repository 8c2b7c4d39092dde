// The involute phase of the run: the shortened and the lengthened involute computed
// point by point, each point listed on the text screen as it is computed and stored.
// A fault in the middle of a curve leaves the lines before it on the screen.
#pragma once

#include "program/state.h"
#include "services/machine.h"

namespace tg {

void compute_involutes(State& s, Machine& m);

}  // namespace tg
