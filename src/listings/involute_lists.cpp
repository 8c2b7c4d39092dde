#include "listings/involute_lists.h"

#include "geometry/involutes.h"
#include "listings/screen_lists.h"
#include "program/texts.h"
#include "services/console.h"
#include "services/graphics.h"

namespace tg {

namespace {

// The points of one curve, each shown and stored at index I.
void list_involute(State& s, Machine& m, int side, std::string_view x_stem,
                   std::string_view y_stem, Points& Xs, Points& Ys) {
  s.I = 0_r;
  for (Counted loop = involute_sequence(s); loop.next();) {
    s.I = s.I + 1;
    involute_point(s, side);
    show_coordinate_line(m, x_stem, y_stem, s.I, s.X, s.Y);
    const int i = nearest_int(s.I);
    Xs[i] = s.X;
    Ys[i] = s.Y;
  }
}

}  // namespace

void compute_involutes(State& s, Machine& m) {
  clear_screen(m);
  screen_mode(m, Screen::text);

  shortened_involute(s);
  show_involute_heading(m, Involute::shortened);
  list_involute(s, m, +1, texts::stem_xev, texts::stem_yev, s.Xev, s.Yev);

  lengthened_involute(s);
  show_involute_heading(m, Involute::lengthened);
  list_involute(s, m, -1, texts::stem_xlv, texts::stem_ylv, s.Xlv, s.Ylv);
}

}  // namespace tg
