#include "services/formatted_number.h"

namespace tg {

std::string mask_text(Real) { return {}; }
void formatted_number(Machine&, Real, End, const Here&) {}

}  // namespace tg
