#include "drawing/frame.h"

namespace tg {

void draw_frame(State&, Machine&) {}

}  // namespace tg
