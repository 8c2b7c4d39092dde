#include "geometry/quantities.h"

namespace tg {

void working_quantities(State& s) {
  // The table as entered.
  s.m = s.table[1].value;
  s.z = s.table[2].value;
  s.alf = s.table[3].value;
  s.ha = s.table[4].value;
  s.c = s.table[5].value;
  s.beta = s.table[6].value;
  s.x = s.table[7].value;
  s.dely = s.table[8].value;

  // One unit in the last place below the single nearest to pi, used everywhere.
  s.pi = Real::from_bits(0x40490FDA);

  // Degrees to radians.
  s.alf = (s.alf * s.pi) / 180_r;
  s.beta = (s.beta * s.pi) / 180_r;

  s.cosA = COS(s.alf);
  s.sinA = SIN(s.alf);
  s.tanA = TAN(s.alf);
  s.invA = s.tanA - s.alf;

  // A helical gear is worked in its transverse section. tanA keeps the quotient; it is
  // not recomputed from the transverse angle.
  if (s.beta != 0) {
    s.cosB = COS(s.beta);
    s.m = s.m / s.cosB;
    s.ha = s.ha * s.cosB;
    s.c = s.c * s.cosB;
    s.tanA = s.tanA / s.cosB;
    s.alf = ATN(s.tanA);
    s.cosA = COS(s.alf);
    s.sinA = SIN(s.alf);
    s.invA = s.tanA - s.alf;
  }

  s.r = (s.m * s.z) / 2;
  s.rb = s.r * s.cosA;
  s.rho = s.c / (1 - s.sinA);
  // The undercut limits.
  s.zmin = (2 / power(s.sinA, 2)) * s.ha;
  s.xcrit = ((s.zmin - s.z) * s.ha) / s.zmin;
}

void tooth_radii(State& s) {
  s.ra = (((s.z / 2) + s.ha) + (s.x - s.dely)) * s.m;
  s.rf = ((((s.z / 2) - s.ha) - s.c) + s.x) * s.m;
  s.h = s.ra - s.rf;
}

}  // namespace tg
