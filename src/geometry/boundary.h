// The radius Rl of the circle of boundary points, where the involute flank passes into
// the transitional curve.
#pragma once

#include "program/state.h"

namespace tg {

// x <= xcrit: the halving search (which also leaves u behind); otherwise the closed form.
void boundary_radius(State& s);

// The closed form: the radius of the point of the line of action at the depth of the
// rounding's point at u = alf.
void boundary_closed_form(State& s);

// The halving search over u for the crossing of the transitional curve and the flank.
// It ends after a midpoint at or outside the base circle, when the two curves meet
// exactly there or the bounds lie within 1E-6; or after 200 midpoints, with the last
// midpoint that lay at or outside the base circle, or with u = alf and Rl = rb when none
// did. So Rl >= rb always, as the flank loops need.
struct SearchCount {
  int midpoints = 0;  // midpoints computed
  int inside = 0;     // of these, inside the base circle
};
SearchCount boundary_search(State& s);

}  // namespace tg
