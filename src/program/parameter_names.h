// The names of the eight parameters, in the order of the parameter table (rows 1 to 8),
// as the command line, the tables of gears and the outline files write them.
#pragma once

#include <array>
#include <string_view>

namespace tg {

inline constexpr std::array<std::string_view, 8> parameter_names = {"m", "z", "alf", "ha", "c", "beta", "x", "dely"};

}  // namespace tg
