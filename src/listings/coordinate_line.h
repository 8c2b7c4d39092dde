// The coordinate line, the one-line form of a point: stem, index, ")=", X through the
// mask, a separator, stem, index, ")=", Y through the mask, ending the line. The same
// characters go to the screen or to the printer.
#pragma once

#include <string_view>

#include "program/state.h"
#include "services/machine.h"

namespace tg {

enum class Device { screen, printer };

// The stems are texts of the table, such as texts::stem_xpk.
void coordinate_line(Machine& m, Device to, std::string_view x_stem, std::string_view y_stem,
                     Real I, Real X, Real Y, std::string_view separator,
                     const Here& loc = Here::current());

// The sampled points of a traced curve: I = 1, 3, 5, ... while I is neither above the
// count nor above 20 (so index 21 is never listed), X shown with its sign reversed, the
// four-blank separator. I is the program's loop variable.
void sampled_list(State& s, Machine& m, Device to, const Points& X, const Points& Y, Real count,
                  std::string_view x_stem, std::string_view y_stem,
                  const Here& loc = Here::current());

}  // namespace tg
