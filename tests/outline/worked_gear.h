// The state a run leaves for a gear's table, up to the picture: the working quantities,
// the boundary radius and the lengthened involute's parameters, as the classic phases
// store them.
#pragma once

#include "geometry/boundary.h"
#include "geometry/involutes.h"
#include "geometry/quantities.h"
#include "geometry/gear.h"

namespace tg::test {

inline State worked(const Gear& g) {
  State s;
  fill_table(s, g);
  working_quantities(s);
  boundary_radius(s);
  tooth_radii(s);
  return s;
}

}  // namespace tg::test
