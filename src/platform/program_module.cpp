#include "platform/program_module.h"

#include <dlfcn.h>

#include <system_error>

namespace tg {

namespace fs = std::filesystem;

// The modules' folder in the install tree relative to the program's,
// TOOTHGN_MODULE_FROM_PROGRAM: given by the build.
std::vector<fs::path> module_paths(const fs::path& program, std::string_view file) {
  const fs::path dir = program.parent_path();
  return {dir / file, (dir / TOOTHGN_MODULE_FROM_PROGRAM / file).lexically_normal()};
}

fs::path running_program() {
  std::error_code unknown;
  const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
  return unknown ? fs::path() : program;
}

OpenedModule open_module(const std::vector<fs::path>& paths, std::string_view what) {
  for (const fs::path& path : paths) {
    std::error_code no_file;
    if (!fs::exists(path, no_file)) continue;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      return {nullptr, std::string(what) + " cannot be loaded: " + (why ? why : path.string())};
    }
    return {module, "", path};
  }
  std::string looked;
  for (const fs::path& path : paths) looked += (looked.empty() ? "" : " nor in ") + path.parent_path().string();
  const std::string file = paths.empty() ? std::string() : paths.front().filename().string();
  return {nullptr, std::string(what) + " " + file + " is missing (neither in " + looked + ")"};
}

OpenedModule open_program_module(std::string_view file, std::string_view what) {
  const fs::path program = running_program();
  if (program.empty()) return {nullptr, std::string(what) + " cannot be found: where the program is is unknown"};
  return open_module(module_paths(program, file), what);
}

void* module_entry(const OpenedModule& module, const char* name) {
  return module.handle ? ::dlsym(module.handle, name) : nullptr;
}

std::string not_of_this_build(const OpenedModule& module, std::string_view what) {
  return std::string(what) + " " + module.path.string() + " is not of this build of toothgn";
}

}  // namespace tg
