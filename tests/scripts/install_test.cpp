// What `cmake --install --strip` (the last step of `make install`) puts under a prefix:
// the program and its modules (the solids' and the server's) without their symbols, as
// file(1) sees them, and its manual page. The program installed finds its modules,
// writes solids and serves with them, and loads none of their libraries otherwise.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "solid/solid_files.h"
#include "support/server_process.h"
#include "support/shell.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::quoted;

TEST(Install, AStrippedProgramAndItsManualPage) {
  if (!test::on_path("file")) GTEST_SKIP() << "file is not installed; scripts/setup.sh installs it";
  std::string tmpl = (fs::temp_directory_path() / "toothgn-install-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path prefix = tmpl;
  // The build of the tests carries its debugging information: the stripping is what
  // takes it away.
  const std::string built = test::output_of("file -b " + quoted(TOOTHGN_BINARY));
  EXPECT_NE(built.find("with debug_info"), std::string::npos) << built;
  test::output_of("cmake --install " + quoted(TOOTHGN_BUILD_DIR) + " --prefix " + quoted(prefix.string()) +
                  " --strip >/dev/null");
  const fs::path program = prefix / "bin" / "toothgn";
  const std::string kind = test::output_of("file -b " + quoted(program.string()));
  EXPECT_NE(kind.find("ELF"), std::string::npos) << kind;
  EXPECT_NE(kind.find(", stripped"), std::string::npos) << kind;
  EXPECT_EQ(kind.find("not stripped"), std::string::npos) << kind;
  EXPECT_EQ(test::output_of(quoted(program.string()) + " --version"), "toothgn 1.0.0\n");
  EXPECT_TRUE(fs::exists(prefix / "share" / "man" / "man1" / "toothgn.1"));

  for (const char* file : {TOOTHGN_SOLID_MODULE_FILE, TOOTHGN_SERVER_MODULE_FILE}) {
    const fs::path module = prefix / TOOTHGN_MODULE_INSTALL_DIR / fs::path(file).filename();
    const std::string module_kind = test::output_of("file -b " + quoted(module.string()));
    EXPECT_NE(module_kind.find("ELF"), std::string::npos) << module << ": " << module_kind;
    EXPECT_NE(module_kind.find("shared object"), std::string::npos) << module << ": " << module_kind;
    EXPECT_NE(module_kind.find(", stripped"), std::string::npos) << module << ": " << module_kind;
  }
  const std::string libraries = test::output_of("ldd " + quoted(program.string()));
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  for (const char* opened_later : {"libTK", "libcpp-httplib", "lib3MF"})
    EXPECT_EQ(libraries.find(opened_later), std::string::npos) << libraries;
  {
    test::ServerProcess server({"--port", "0"}, program.string());
    EXPECT_FALSE(server.address().empty()) << server.err();
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  const fs::path step = prefix / "g.step", stl = prefix / "g.stl";
  EXPECT_EQ(test::output_of(quoted(program.string()) + " m=1 z=12 x=0 b=3 -o " + quoted(step.string()) + " -o " +
                            quoted(stl.string()) + " >/dev/null; echo $?"),
            "0\n");
  const auto solids = test::read_step(step.string());
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_TRUE(test::valid_and_closed(solids[0].shape));
  EXPECT_FALSE(test::read_stl(stl.string()).empty());
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace tg
