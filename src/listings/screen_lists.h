// The coordinate lists on the text screen, and the coordinate line they are made of.
#pragma once

#include "app/state.h"
#include "services/machine.h"

namespace tg {

void show_point_lists(State& s, Machine& m);

}  // namespace tg
