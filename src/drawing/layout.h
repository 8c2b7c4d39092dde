// Where the tooth stands on the graphics screen: the fixed numbers that the reference
// arcs and the traced curves share. A point of the tooth frame at the signed distance
// d from the centre line and the height Y is drawn at column centre_column + d * scale
// and row ypitch - Y * scale / row_divisor.
#pragma once

#include "services/real.h"
#include "services/screen.h"

namespace tg::layout {

// The tooth's centre line: the middle column of the screen.
inline constexpr int centre_column = Screen::width / 2;

// The row where the centre line crosses the root circle. The tip circle then crosses
// it tooth_height / row_divisor rows higher, near row 67, whatever the gear.
inline constexpr int root_row = 150;

// The tooth height in pixels along a row: the scale is this over the height h.
inline constexpr int tooth_height = 200;

// A length along a row becomes rows divided by this: 12/5, the factor by which a pixel
// of the 640 x 200 screen on a 4:3 tube is taller than it is wide. The arcs take the
// graphics mode's own aspect, 107/256, close to 5/12 but not equal, so they and the
// traced curves agree to about a row.
inline constexpr Real row_divisor = 2.4_r;

// The nominal steps of a traced curve: a flank from Rl to ra, a fillet from its start
// down to pi/2.
inline constexpr int curve_steps = 20;

// The colour numbers the picture is drawn in; any colour but the background shows as
// the foreground on the two-colour screen.
inline constexpr int arc_colour = 3;
inline constexpr int curve_colour = 1;

}  // namespace tg::layout
