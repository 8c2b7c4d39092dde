#include "platform/solid_module.h"

#include <dlfcn.h>

#include "outline/formats.h"
#include "platform/program_module.h"

namespace tg {

namespace fs = std::filesystem;

// The module's file name, TOOTHGN_SOLID_MODULE: given by the build.
std::vector<fs::path> solid_module_paths(const fs::path& program) { return module_paths(program, TOOTHGN_SOLID_MODULE); }

namespace {

constexpr std::string_view what = "the solid module";

// The kernel of the opened module, or why there is none.
SolidModule kernel_of(const OpenedModule& opened) {
  if (!opened.handle) return {nullptr, opened.problem};
  const auto entry = reinterpret_cast<SolidModuleEntry>(module_entry(opened, solid_module_entry));
  const SolidKernel* kernel = entry ? entry(solid_module_build().c_str()) : nullptr;
  if (!kernel) {
    ::dlclose(opened.handle);
    return {nullptr, not_of_this_build(opened, what)};
  }
  // Never closed: the kernel keeps its registries to the end of the run.
  return {kernel, ""};
}

}  // namespace

SolidModule open_solid_module(const std::vector<fs::path>& paths) { return kernel_of(open_module(paths, what)); }

const SolidModule& solid_module() {
  static const SolidModule module = kernel_of(open_program_module(TOOTHGN_SOLID_MODULE, what));
  return module;
}

std::string solid_files_problem(const std::string& path) {
  return step_format(path) ? solid_module().problem : std::string();  // a mesh needs no kernel
}

}  // namespace tg
