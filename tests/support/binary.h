// Runs the built program as a process: standard input from a string, standard output
// captured, extra environment settings added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tg::test {

struct Process {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
};

Process run_binary(const std::string& input,
                   const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace tg::test
