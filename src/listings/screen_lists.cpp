#include "listings/screen_lists.h"

namespace tg {

void show_point_lists(State&, Machine&) {}

}  // namespace tg
