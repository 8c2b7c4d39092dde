// The outline of any gear the working quantities let through: made, with every vertex
// a finite number and its three files written, or refused with a reason; never a
// crash, a hang or a fault of the sanitizers.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "geometry/boundary.h"
#include "geometry/quantities.h"
#include "outline/csv.h"
#include "outline/dxf.h"
#include "outline/outline.h"
#include "outline/svg.h"
#include "services/run_error.h"

namespace {

// The files are written for outlines up to this many vertices: enough for every sound
// gear of a few hundred teeth, and quick.
constexpr std::size_t written_vertices = 20000;

// The working range of each table value (m, z, alf, ha, c, beta, x, dely), where most
// gears are sound.
struct Range {
  float lo, hi;
};
constexpr Range ranges[] = {{0.1f, 50}, {2, 300}, {1, 89}, {0, 2}, {0, 1}, {0, 60}, {-2, 2}, {0, 1}};

// Four bytes to a table value: one time in four the single with those bits (anything
// at all), otherwise a point of the working range.
float value_of(const std::uint8_t* b, const Range& r) {
  if (b[0] % 4 == 0) {
    float v;
    std::memcpy(&v, b, sizeof v);
    return v;
  }
  const float share = static_cast<float>(b[1] | b[2] << 8 | b[3] << 16) / static_cast<float>(1 << 24);
  return r.lo + (r.hi - r.lo) * share;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The eight table values, as singles.
  constexpr std::size_t values = std::size(ranges), bytes = 4;
  if (size != values * bytes) return 0;
  tg::State s;
  for (std::size_t i = 0; i < values; ++i)
    s.table[i + 1].value = tg::Real::exact(value_of(data + i * bytes, ranges[i]));
  try {
    tg::working_quantities(s);
    tg::boundary_radius(s);
    tg::tooth_radii(s);
  } catch (const tg::RunError&) {
    return 0;  // the classic run ends there with its error report
  }
  try {
    const tg::Outline o = tg::gear_outline(s);
    if (o.vertices.empty()) std::abort();
    for (const tg::Vertex& v : o.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge)) std::abort();
    if (o.vertices.size() <= written_vertices &&
        (tg::svg_text(o).empty() || tg::dxf_text(o).empty() || tg::csv_text(o).empty()))
      std::abort();
  } catch (const tg::OutlineError& e) {
    if (!*e.what()) std::abort();
  }
  return 0;
}
