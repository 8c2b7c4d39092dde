// The working quantities derived from the parameter table.
#pragma once

#include "program/state.h"

namespace tg {

// After the dialogue: the angles in radians, the transverse section of a helical gear,
// r, rb, rho, zmin and xcrit.
void working_quantities(State& s);
// After the boundary-radius screen: the tip and root radii ra, rf and the height h.
void tooth_radii(State& s);

}  // namespace tg
