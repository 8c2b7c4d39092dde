// The shortened and lengthened involutes: computed, listed on the screen and stored.
#pragma once

#include "app/state.h"
#include "services/machine.h"

namespace tg {

void compute_involutes(State& s, Machine& m);

}  // namespace tg
