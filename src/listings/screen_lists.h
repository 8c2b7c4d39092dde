// The coordinate lists on the text screen, and the coordinate line they are made of.
#pragma once

#include <string_view>

#include "program/state.h"
#include "services/machine.h"

namespace tg {

enum class Involute { shortened, lengthened };

void show_point_lists(State& s, Machine& m);
void show_involute_heading(Machine& m, Involute which);
// One coordinate line on the screen: stem, index, ")=", X through the mask, four
// blanks, stem, index, ")=", Y through the mask, ending the line.
void show_coordinate_line(Machine& m, std::string_view x_stem, std::string_view y_stem, Real I,
                          Real X, Real Y);

}  // namespace tg
