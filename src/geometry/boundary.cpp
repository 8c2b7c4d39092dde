#include "geometry/boundary.h"

namespace tg {

void boundary_radius(State&) {}

}  // namespace tg
