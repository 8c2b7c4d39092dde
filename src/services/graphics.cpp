#include "services/graphics.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tg {

namespace {

// The numbers of the arc, as the graphics mode holds them: the singles nearest to
// their exact values (its aspect is the raster's).
// Octants per radian, 4/pi: the whole part of an angle times this is its octant.
constexpr Real octants_per_radian = 1.2732395_r;
// A full turn, 2 pi: an angle beyond it either way is refused.
constexpr Real full_turn = 6.2831855_r;
// sqrt(1/2), the sine of 45 degrees: the midpoint method covers an octant in r times
// this steps, so that is the length of an octant along the ellipse.
constexpr Real octant_share = 0.70710677_r;

// The drawing operations work only on the graphics screen.
void require_graphics(const Machine& m, const Here& loc) {
  if (m.screen.mode() != Screen::graphics) raise(Err::illegal_function_call, loc);
}

// A coordinate handed over as a real becomes a pixel coordinate: its nearest whole
// number (ties to even), which must fit 32 bits, of which the low 16 bits are kept.
int coordinate(Real v, const Here& loc) {
  long double n = nearest_whole(v.value());
  if (!(n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()))
    raise(Err::overflow, loc);
  auto low = static_cast<std::uint16_t>(static_cast<std::int64_t>(static_cast<double>(n)) & 0xFFFF);  // as nearest_int
  return static_cast<std::int16_t>(low);
}

Pixel point(Real x, Real y, const Here& loc) { return {coordinate(x, loc), coordinate(y, loc)}; }

// ---- Arc ----

// The place of an angle's magnitude along the ellipse: 0 at the right-hand point,
// counterclockwise, L per octant.
long position(Real angle, int r, int L) {
  Ext a = ABS(angle);
  int k = static_cast<int>(truncl((a * octants_per_radian).value()));
  int q = (k + 1) / 2;
  Ext f = (k % 4 == 0 || k % 4 == 3) ? SIN(a) : COS(a);
  Ext s = k % 2 == 0 ? Ext(1) : Ext(-1);
  return static_cast<long>(nearest_whole((Ext(2 * q * L) + s * Ext(r) * ABS(f)).value()));
}

}  // namespace

void screen_mode(Machine& m, int mode, const Here& loc) {
  if (mode != Screen::text && mode != Screen::graphics) raise(Err::illegal_function_call, loc);
  m.screen.set_mode(mode);
}

void pset(Machine& m, Ext x, Ext y, int colour, const Here& loc) {
  Real rx(x, loc), ry(y, loc);
  require_graphics(m, loc);
  Pixel p = point(rx, ry, loc);
  m.screen.set_last_point(p.x, p.y);
  if (m.seen) plot(m.screen, p.x, p.y, colour);
}

void line_to(Machine& m, Ext x, Ext y, int colour, const Here& loc) {
  Real rx(x, loc), ry(y, loc);
  require_graphics(m, loc);
  Pixel a{m.screen.last_x(), m.screen.last_y()};
  Pixel b = point(rx, ry, loc);
  m.screen.set_last_point(b.x, b.y);
  if (m.seen) draw_line(m.screen, a, b, colour);
}

void arc(Machine& m, Ext cx, Ext cy, Ext radius, int colour, Ext start, Ext end, const Here& loc) {
  Real rcx(cx, loc), rcy(cy, loc), rr(radius, loc), rs(start, loc), re(end, loc);
  require_graphics(m, loc);
  const Pixel c = point(rcx, rcy, loc);
  m.screen.set_last_point(c.x, c.y);

  if (rr.value() < 0) raise(Err::illegal_function_call, loc);
  long double rn = nearest_whole(rr.value());
  if (rn > std::numeric_limits<std::int16_t>::max()) raise(Err::overflow, loc);
  const int r = static_cast<int>(rn);
  for (Real a : {rs, re})
    if (ABS(a) > full_turn) raise(Err::illegal_function_call, loc);
  if (!m.seen) return;  // past the last check: the rest only plots

  ArcSpan span;
  span.centre = c;
  span.r = r;
  span.L = static_cast<int>(nearest_whole((Ext(r) * octant_share).value()));
  span.start = position(rs, r, span.L);
  span.end = position(re, r, span.L);
  span.start_line = rs.value() < 0;
  span.end_line = re.value() < 0;
  draw_arc(m.screen, span, colour);
}

}  // namespace tg
