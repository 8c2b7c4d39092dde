#include "geometry/involutes.h"

#include "app/texts.h"
#include "listings/screen_lists.h"
#include "services/console.h"
#include "services/graphics.h"

namespace tg {

namespace {

// At most this many points of a curve (indices 1 to 30 of the point arrays).
constexpr int max_points = 30;

// The points of one curve at v = vstart, vstart + vstep, ... up to vend, traced by the
// point at the distance t2 from the rolling line, on its outer side (side +1: the term
// r + t2) or its inner side (side -1: r - t2, exactly, as the product only flips the
// sign). Each point is shown on the screen and stored at index I.
void trace_involute(State& s, Machine& m, int side, std::string_view x_stem,
                    std::string_view y_stem, Points& Xs, Points& Ys) {
  s.I = 0_r;
  for (Counted loop(s.v, s.vstart, s.vend, s.vstep, max_points); loop.next();) {
    s.I = s.I + 1;
    s.t3 = s.r * s.v + s.t1;
    s.Y = ((s.r + side * s.t2) * COS(s.v)) + ((SIN(s.v) * s.t3) - s.r);
    s.X = ((s.r + side * s.t2) * SIN(s.v)) - (COS(s.v) * s.t3);
    show_coordinate_line(m, x_stem, y_stem, s.I, s.X, s.Y);
    const int i = nearest_int(s.I);
    Xs[i] = s.X;
    Ys[i] = s.Y;
  }
}

}  // namespace

void compute_involutes(State& s, Machine& m) {
  clear_screen(m);
  screen_mode(m, 0);

  // Shortened involute; its t1 also fixes the parameter sequence of both curves.
  s.t1 = (s.pi / 4 - s.ha * s.tanA) * s.m;
  s.t2 = (s.ha + s.x) * s.m;
  s.vstart = (-3 * s.pi) / s.z - s.t1 / s.r;
  s.vend = (6 * s.pi) / s.z + s.vstart;
  s.nv = 10_r;
  s.vstep = (6 / (s.nv * s.z)) * s.pi;
  show_involute_heading(m, Involute::shortened);
  trace_involute(s, m, +1, texts::stem_xev, texts::stem_yev, s.Xev, s.Yev);

  // Lengthened involute, on the same parameter sequence.
  s.t1 = ((s.pi / 4 + s.ha * s.tanA) + s.rho * s.cosA) * s.m;
  s.t2 = (((s.c - s.x) - s.rho) + s.ha) * s.m;
  show_involute_heading(m, Involute::lengthened);
  trace_involute(s, m, -1, texts::stem_xlv, texts::stem_ylv, s.Xlv, s.Ylv);
}

}  // namespace tg
