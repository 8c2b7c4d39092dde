#include "drawing/frame.h"

#include "drawing/layout.h"
#include "services/console.h"
#include "services/graphics.h"

namespace tg {

using namespace layout;

Real ycentre(const State& s) { return Real(s.rf * s.scale / row_divisor + root_row); }

namespace {
// A reference circle across one angular pitch about the upward vertical.
void reference_arc(const State& s, Machine& m, Ext radius, const Here& loc = Here::current()) {
  arc(m, centre_column, ycentre(s), radius, arc_colour, s.pi / 2 - s.pi / s.z, s.pi / 2 + s.pi / s.z, loc);
}
}  // namespace

void draw_frame(State& s, Machine& m) {
  clear_screen(m);
  screen_mode(m, Screen::graphics);
  s.scale = Ext(tooth_height) / s.h;
  reference_arc(s, m, s.ra * s.scale);      // tip
  reference_arc(s, m, s.rf * s.scale);      // root
  reference_arc(s, m, s.r * s.scale);       // pitch
  reference_arc(s, m, s.rb * s.scale);      // base
  reference_arc(s, m, s.Rl * s.scale + 1);  // boundary points, one pixel outside
  s.rstep = (s.ra - s.Rl) / curve_steps;
  s.ypitch = s.rf * s.scale / row_divisor + (root_row - s.r * s.scale / row_divisor);
}

}  // namespace tg
