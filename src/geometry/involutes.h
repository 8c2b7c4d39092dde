// The shortened and the lengthened involute: the paths, relative to the gear, of two
// points fixed to the rack as it rolls on the pitch circle. Pure computation; the
// phase that lists the points while they are computed is in listings/involute_lists.
#pragma once

#include "program/state.h"

namespace tg {

// The most points of one curve: indices 1 to 30 of the point arrays.
inline constexpr int involute_points_max = Points::size - 1;

// The shortened involute's t1 and t2, and from that t1 the parameter sequence of both
// curves: vstart, vend, nv and vstep.
void shortened_involute(State& s);
// The lengthened involute's t1 and t2; it keeps the parameter sequence.
void lengthened_involute(State& s);

// The loop over the parameter sequence, v = vstart, vstart + vstep, ... up to vend, at
// most involute_points_max passes. The involute phase and the printed report both run
// it, so that they count the same points.
Counted involute_sequence(State& s);

// The point X, Y at the parameter v, at the distance t2 from the rolling line on its
// outer side (side +1: the term r + t2, the shortened involute) or its inner side
// (side -1: r - t2 exactly, as the product only flips the sign; the lengthened one).
void involute_point(State& s, int side);

}  // namespace tg
