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

// Runs the built program on a pseudo-terminal of 80 x 25 in its normal line mode, and
// types one answer line at each wait, when the snapshot of the screen has come (at most
// `answers.size()` waits; then the terminal's end of input). `out` is all that came on
// the terminal, the typed lines' echo included. `unset` names variables taken out of
// the environment. The terminal is closed when nothing came for `quiet_ms` (a hung
// program fails the test, it does not hang it). `line_mode_kept` says whether the terminal was still in line mode
// with echo at each answer.
struct TerminalProcess : Process {
  bool line_mode_kept = true;
};
TerminalProcess run_binary_on_pty(const std::vector<std::string>& answers,
                                  const std::vector<std::pair<std::string, std::string>>& env = {},
                                  const std::vector<std::string>& unset = {}, int quiet_ms = 10000);

}  // namespace tg::test
