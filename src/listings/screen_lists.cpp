#include "listings/screen_lists.h"

namespace tg {

void show_point_lists(State&, Machine&) {}
void show_involute_heading(Machine&, Involute) {}
void show_coordinate_line(Machine&, std::string_view, std::string_view, Real, Real, Real) {}

}  // namespace tg
