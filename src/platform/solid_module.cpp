#include "platform/solid_module.h"

#include <dlfcn.h>

#include "outline/formats.h"
#include "platform/program_module.h"

namespace tg {

namespace fs = std::filesystem;

// The module's file name, TOOTHGN_SOLID_MODULE: given by the build.
std::vector<fs::path> solid_module_paths(const fs::path& program) { return module_paths(program, TOOTHGN_SOLID_MODULE); }

SolidModule open_solid_module(const std::vector<fs::path>& paths) {
  const OpenedModule opened = open_module(paths, "the solid module");
  if (!opened.handle) return {nullptr, opened.problem};
  const auto entry = reinterpret_cast<SolidModuleEntry>(module_entry(opened, solid_module_entry));
  const SolidKernel* kernel = entry ? entry(solid_module_build().c_str()) : nullptr;
  if (!kernel) {
    ::dlclose(opened.handle);
    return {nullptr, "the solid module " + opened.path.string() + " is not of this build of toothgn"};
  }
  // Never closed: the kernel keeps its registries to the end of the run.
  return {kernel, ""};
}

const SolidModule& solid_module() {
  static const SolidModule module = [] {
    const fs::path program = running_program();
    if (program.empty()) return SolidModule{nullptr, "the solid module cannot be found: where the program is is unknown"};
    return open_solid_module(solid_module_paths(program));
  }();
  return module;
}

std::string solid_files_problem(const std::string& path) {
  return step_format(path) ? solid_module().problem : std::string();  // a mesh needs no kernel
}

}  // namespace tg
