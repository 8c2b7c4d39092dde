#include "geometry/involutes.h"

namespace tg {

void compute_involutes(State&, Machine&) {}

}  // namespace tg
