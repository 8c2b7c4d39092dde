// The print question and the printed report.
#pragma once

#include "program/state.h"
#include "services/machine.h"

namespace tg {

void print_question(State& s, Machine& m);
void print_report(State& s, Machine& m);

}  // namespace tg
