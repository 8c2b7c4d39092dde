// The program's modules: the solids' (the kernel) and the server's (the HTTP library),
// each a shared library opened only by the use that needs it. A module is looked for
// beside the program (the build tree: build/toothgn-solid.so) and then in the install
// tree's folder for it (bin/toothgn, lib/toothgn/toothgn-solid.so), and stays open to
// the end of the run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// Where the module `file` of the program at `program` is looked for, in order.
std::vector<std::filesystem::path> module_paths(const std::filesystem::path& program, std::string_view file);

// The running program's own path; empty when it cannot be known.
std::filesystem::path running_program();

struct OpenedModule {
  void* handle = nullptr;
  std::string problem;  // without a handle: one line that names what is missing
  std::filesystem::path path{};  // the one opened
};

// The module at the first of the paths that exists, opened with every symbol resolved
// at once (so that a missing library is named here, not at a call later), its own
// symbols kept its own. `what` names it in a problem: "the solid module".
OpenedModule open_module(const std::vector<std::filesystem::path>& paths, std::string_view what);

// The running program's module `file`, opened; `what` as above.
OpenedModule open_program_module(std::string_view file, std::string_view what);

// The address of the opened module's entry `name`; null when it has none.
void* module_entry(const OpenedModule& module, const char* name);

// The problem of an opened module whose entry refused this build (or that has none).
std::string not_of_this_build(const OpenedModule& module, std::string_view what);

}  // namespace tg
