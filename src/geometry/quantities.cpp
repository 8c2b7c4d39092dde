#include "geometry/quantities.h"

namespace tg {

void quantities_a(State&) {}
void quantities_b(State&) {}

}  // namespace tg
