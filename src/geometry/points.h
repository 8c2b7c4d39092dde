// The two point formulas of the tooth profile, each step stored as a single, shared by
// the boundary search and the picture so that both compute identical values.
#pragma once

#include "program/state.h"

namespace tg {

// The involute point at radius s.ry, steps a1 to a7: cosAy, sinAy, tanAy, Ay, invAy, sy, psiy.
void involute_point(State& s);
// Step a8: Xi = SIN(psiy) * ry.
void involute_x(State& s);
// The transitional-curve point at parameter s.u, steps b1 to b7: ac, bc, xr, yr, phi, Yf, Xf.
void transitional_point(State& s);
// Step b8: ry, the distance of that point from the gear centre.
void transitional_radius(State& s);

}  // namespace tg
