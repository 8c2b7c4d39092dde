// The two reports that end a run, written to standard output.
#pragma once

#include <string>
#include <string_view>

#include "services/run_error.h"

namespace tg {

std::string stop_report(Address where);                               // the end of the run
std::string error_report(std::string_view message, Address where);  // a run-time error

}  // namespace tg
