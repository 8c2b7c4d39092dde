// The check after the program's link (scripts/start_libraries.cmake), which fails the
// build of a program that would load at its start the solid kernel, the HTTP library
// or lib3mf: it passes the program, and refuses a program that links them (the tests'
// own, which reads the solids and the 3MF files back and serves from within), naming
// their libraries and removing it when asked to.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/shell.h"
#include "support/temporary_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::quoted;

std::string check(const fs::path& program, bool remove) {
  const std::string script = std::string(TOOTHGN_SOURCE_DIR) + "/scripts/start_libraries.cmake";
  return test::output_of("cmake -DPROGRAM=" + quoted(program.string()) + (remove ? " -DREMOVE_ON_FAILURE=ON" : "") +
                         " -P " + quoted(script) + " 2>&1; echo status $?");
}

TEST(StartLibraries, TheProgramPassesAndALinkedKernelHttpLibraryOrLib3mfFails) {
  EXPECT_EQ(check(TOOTHGN_BINARY, true), "status 0\n");
  EXPECT_TRUE(fs::exists(TOOTHGN_BINARY));
  const std::string libraries = test::output_of("ldd " + quoted(TOOTHGN_BINARY));
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  for (const char* opened_later : {"libTK", "libcpp-httplib", "libssl", "libcrypto", "lib3MF", "libzip"})
    EXPECT_EQ(libraries.find(opened_later), std::string::npos) << libraries;

  test::TemporaryDirectory temporary{"toothgn_start_libraries"};
  const fs::path linked = temporary.path() / "linked";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), linked);
  const std::string refused = check(linked, false);
  EXPECT_NE(refused.find("links the solid kernel, which belongs in the solids' module alone"), std::string::npos)
      << refused;
  EXPECT_NE(refused.find("libTKernel.so"), std::string::npos) << refused;
  EXPECT_NE(refused.find("libTKSTEP.so"), std::string::npos) << refused;
  EXPECT_NE(refused.find("links what only the server's module and the writing of a mesh open:"), std::string::npos)
      << refused;
  for (const char* library : {"libcpp-httplib.so", "lib3MF.so", "libcrypto.so"})
    EXPECT_NE(refused.find(library), std::string::npos) << library << ": " << refused;
  EXPECT_TRUE(refused.ends_with("\nstatus 1\n")) << refused;
  EXPECT_TRUE(fs::exists(linked));
  EXPECT_TRUE(check(linked, true).ends_with("\nstatus 1\n"));
  EXPECT_FALSE(fs::exists(linked));  // not left behind as up to date
}

}  // namespace
}  // namespace tg
