#include "services/line_input.h"

namespace tg {

std::string input_text(Machine&, std::string_view) { return {}; }
Real input_number(Machine&, std::string_view) { return {}; }
std::string read_data_text(Machine&, const Here&) { return {}; }
Real read_data_number(Machine&, const Here&) { return {}; }

}  // namespace tg
