// The built-in data of the program: the default parameter table as the text records
// that the dialogue reads item by item, in code page 866, ready to hand to the machine.
#pragma once

#include <string>
#include <vector>

namespace tg {

std::vector<std::string> builtin_data();

}  // namespace tg
