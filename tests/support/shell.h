// Small helpers for the tests that drive outside programs (tmux, xterm) and read the
// picture file.
#pragma once

#include <string>
#include <vector>

namespace tg::test {

// The standard output of a shell command line; empty when it failed.
std::string output_of(const std::string& command);
// Whether a program of that name is on the PATH.
bool on_path(const std::string& tool);
// The text as one word for the shell, in single quotes.
std::string quoted(const std::string& s);
// The pixels of a 640 x 200 picture file, row by row (true for white); empty when it
// cannot be read.
std::vector<bool> read_picture(const std::string& path);

}  // namespace tg::test
