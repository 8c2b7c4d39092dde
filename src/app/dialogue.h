// The parameter table with its built-in defaults, and the correction dialogue.
#pragma once

#include "app/state.h"
#include "services/machine.h"

namespace tg {

void show_parameter_table(State& s, Machine& m);
void correction_dialogue(State& s, Machine& m);

}  // namespace tg
