// The run sequence: the program's main line, from start-up through every phase to the
// end-of-run report.
#pragma once

#include "app/state.h"
#include "services/machine.h"
#include "services/platform.h"

namespace tg {

// One whole run over the platform; returns the exit status (0 for the normal end and
// Break, 1 for a run-time error or the end of input).
int run(Platform& platform, const Font* font = nullptr);
// The same, leaving the program-wide variables in `s` for the caller to inspect.
int run(Platform& platform, State& s, const Font* font = nullptr);

// The phases in their order, on a machine and state set up by run().
void run_phases(State& s, Machine& m);
// The phases after the dialogue, from the parameter table to the print question.
void run_from_table(State& s, Machine& m);

void start_up(State& s, Machine& m);
void show_boundary_radius(State& s, Machine& m);

// Wait for any key, which is discarded.
void key_wait(Machine& m);
// " Press any key. " at (row, col), ending the line, then key_wait.
void key_prompt(Machine& m, int row, int col);

}  // namespace tg
