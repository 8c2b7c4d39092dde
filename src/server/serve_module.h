// The server's module, toothgn-server.so: `toothgn serve` opens it (beside the program,
// or in the install tree's lib/toothgn, as the solids' module), so that no other use of
// the program loads the HTTP library and the TLS libraries it brings. Its one entry runs
// the server as serve() does, with the gear's fields of the module's own copy of the
// design model.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/version.h"
#include "server/api.h"

namespace tg {

// What the program hands over: the words after `serve`, its streams and its reach to
// the solids' kernel.
struct ServeCall {
  const std::vector<std::string>& args;
  const Streams& io;
  SolidKernels kernels;
};

// The entry's name and type: given the build the program is of, the exit status of
// the server; or, for a module of another build, serve_module_refused without running.
inline constexpr char serve_module_entry[] = "toothgn_serve";
using ServeModuleEntry = int (*)(const char* build, const ServeCall* call);
inline constexpr int serve_module_refused = -1;

// What the program and its module must share to work together: the version, the
// compiler and the size of what crosses between them (the module of an older version
// left installed is refused rather than handed a call laid out otherwise).
inline std::string serve_module_build() {
  return std::string(toothgn_version) + " " + __VERSION__ + " " + std::to_string(sizeof(ServeCall)) + " " +
         std::to_string(sizeof(Streams));
}

}  // namespace tg
