#include "drawing/trace.h"

namespace tg {

void trace_tooth(State&, Machine&) {}

}  // namespace tg
