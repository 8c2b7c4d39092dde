#include "geometry/points.h"

namespace tg {

void involute_point(State&) {}
void involute_x(State&) {}
void transitional_point(State&) {}
void transitional_radius(State&) {}

}  // namespace tg
