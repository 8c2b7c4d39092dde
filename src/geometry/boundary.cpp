#include "geometry/boundary.h"

#include "geometry/points.h"

namespace tg {

namespace {
constexpr int max_midpoints = 200;
}

void boundary_radius(State& s) {
  if (s.x <= s.xcrit)
    boundary_search(s);
  else
    boundary_closed_form(s);
}

void boundary_closed_form(State& s) {
  s.Rl = square_root(power(s.rb, 2) + power(s.rb * s.tanA - ((s.ha - s.x) * s.m) / s.sinA, 2));
}

SearchCount boundary_search(State& s) {
  const Real tolerance = 1e-6_r;
  SearchCount n;
  bool outside_seen = false;
  Real u_outside, ry_outside;  // the last midpoint at or outside the base circle

  s.ulo = s.alf;
  s.uhi = s.pi / 2;
  while (n.midpoints < max_midpoints) {
    ++n.midpoints;
    s.u = (s.uhi + s.ulo) / 2;
    transitional_point(s);
    transitional_radius(s);
    if (s.rb > s.ry) {  // too deep: the crossing lies at a smaller u
      ++n.inside;
      s.uhi = s.u;
      continue;
    }
    outside_seen = true;
    u_outside = s.u;
    ry_outside = s.ry;
    involute_point(s);
    involute_x(s);
    if (ABS(s.Xf) > ABS(s.Xi)) s.ulo = s.u;
    if (ABS(s.Xf) < ABS(s.Xi)) s.uhi = s.u;
    // An exact equality is the crossing itself.
    if (ABS(s.Xf) == ABS(s.Xi) || ABS(s.uhi - s.ulo) <= tolerance) {
      s.Rl = s.ry;
      return n;
    }
  }
  if (outside_seen) {
    s.u = u_outside;
    s.Rl = ry_outside;
  } else {  // the fillet meets the base circle only within rounding: the flank's start
    s.u = s.alf;
    s.Rl = s.rb;
  }
  return n;
}

}  // namespace tg
