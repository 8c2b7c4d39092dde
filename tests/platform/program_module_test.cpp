#include "platform/program_module.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "support/server_process.h"
#include "support/shell.h"
#include "support/temporary_directory.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// A copy of the program in an install tree of its own, bin/toothgn, and the given
// modules (each a file's path, or its name and contents) in lib/toothgn.
class ProgramModule : public testing::Test {
 protected:
  test::TemporaryDirectory temporary{"toothgn_program_module"};
  const fs::path& dir = temporary.path();
  const fs::path program = dir / "bin" / "toothgn";
  const fs::path modules = dir / TOOTHGN_MODULE_INSTALL_DIR;
  const std::string server_file = fs::path(TOOTHGN_SERVER_MODULE_FILE).filename().string();

  void SetUp() override {
    fs::create_directories(program.parent_path());
    fs::create_directories(modules);
    fs::copy_file(TOOTHGN_BINARY, program);
  }
  // The program's run with these words: its status, standard output and error.
  struct Ran {
    int status;
    std::string out, err;
  };
  Ran run(const std::string& words) {
    const fs::path out = dir / "out", err = dir / "err";
    const std::string status = test::output_of(test::quoted(program.string()) + " " + words + " </dev/null >" +
                                               test::quoted(out.string()) + " 2>" + test::quoted(err.string()) +
                                               "; echo $?");
    auto text = [](const fs::path& p) {
      std::ifstream in(p);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {std::stoi(status), text(out), text(err)};
  }
};

// Without its module the server is one line that names it and where it was looked for,
// with the status of a usage error; a file in its place that is no module is named with
// the loader's reason. The program's other uses are as ever.
TEST_F(ProgramModule, WithoutTheServersModuleServeIsOneLineAndTheRestWorks) {
  const Ran missing = run("serve --port 0");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "toothgn: the server module " + server_file + " is missing (neither in " +
                             program.parent_path().string() + " nor in " + modules.string() + ")\n");

  std::ofstream(modules / server_file) << "not a shared library";
  const Ran broken = run("serve --port 0");
  EXPECT_EQ(broken.status, 2);
  EXPECT_EQ(broken.err.rfind("toothgn: the server module cannot be loaded: ", 0), 0u) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1);

  const Ran gear = run("m=2 z=25 x=0");
  EXPECT_EQ(gear.status, 0);
  EXPECT_NE(gear.out.find("Rl"), std::string::npos) << gear.out;
  EXPECT_EQ(run("--version").status, 0);
}

// Installed in lib/toothgn, the module serves as the one beside the program does.
TEST_F(ProgramModule, TheServersModuleIsFoundInTheInstallTree) {
  fs::copy_file(TOOTHGN_SERVER_MODULE_FILE, modules / server_file);
  test::ServerProcess server({"--port", "0"}, program.string());
  ASSERT_FALSE(server.address().empty()) << server.err();
  EXPECT_EQ(server.stop(SIGTERM), 0);
}

// A module of no build of this program is refused, not called.
TEST_F(ProgramModule, AModuleWithoutTheEntryIsRefused) {
  fs::copy_file(TOOTHGN_SOLID_MODULE_FILE, modules / server_file);  // a module, but the solids'
  const Ran other = run("serve --port 0");
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.err, "toothgn: the server module " + (modules / server_file).string() +
                           " is not of this build of toothgn\n");
}

}  // namespace
}  // namespace tg
