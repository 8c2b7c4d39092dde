#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "program/builtin_data.h"
#include "support/scripted.h"
#include "support/shell.h"

namespace tg {
namespace {

struct Ran {
  CommandLine line;
  std::string out, err;
};

Ran call(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Streams io{in, out, err, false, 4};
  Ran r{command_line(args, io), {}, {}};
  r.out = out.str();
  r.err = err.str();
  return r;
}

struct Case {
  std::vector<std::string> args;
  int status;
  std::string err;          // the whole of standard error
  std::string out_begins;   // how standard output begins
};

TEST(CommandLine, StatusMessageAndOutputOfEachUse) {
  const Case cases[] = {
      {{"--help"}, 0, "", "Usage: toothgn\n"},
      {{"-h"}, 0, "", "Usage: toothgn\n"},
      {{"--version"}, 0, "", "toothgn 1."},
      {{"m=20"}, 0, "", "m            20           mm\nz            10\n"},
      {{"--", "m=20"}, 0, "", "m            20"},
      {{"--json"}, 0, "", "{\"m\":20,\"z\":10,\"alf\":20,"},
      {{"--points", "z=12"}, 0, "", "m            20"},
      {{"m=2e1", "z=+10", "alf=20!"}, 0, "", "m            20           mm\nz            10\nalf          20"},
      {{"--table=-"}, 0, "", "m,z,alf,ha,c,beta,x,dely,m_t,"},
      // Usage errors: what and where, status 2.
      {{"--frobnicate"}, 2, "toothgn: The following argument was not expected: --frobnicate (see toothgn --help)\n", ""},
      {{"-q"}, 2, "toothgn: The following argument was not expected: -q (see toothgn --help)\n", ""},
      {{"q=1"}, 2, "toothgn: 'q=1': q is not a parameter (one of m z alf ha c beta x dely)\n", ""},
      {{"=1"}, 2, "toothgn: '=1': no NAME (one of m z alf ha c beta x dely)\n", ""},
      {{"M=1"}, 2, "toothgn: 'M=1': M is not a parameter (one of m z alf ha c beta x dely)\n", ""},
      {{"somefile"}, 2, "toothgn: 'somefile': not NAME=VALUE\n", ""},
      {{"m="}, 2, "toothgn: 'm=': no value\n", ""},
      {{"m=abc"}, 2, "toothgn: 'm=abc': not a number\n", ""},
      {{"m=1,2"}, 2, "toothgn: 'm=1,2': not a number\n", ""},
      {{"m=1e40"}, 2, "toothgn: 'm=1e40': Overflow\n", ""},
      {{"m=1", "m=2"}, 2, "toothgn: 'm=2': m is given twice\n", ""},
      {{"m=1\x01"}, 2, "toothgn: 'm=1\\x01': not a number\n", ""},  // one line, whatever the argument
      {{"m=1\n2"}, 0, "", "m            12"},  // line ends inside a number are ignored, as blanks are
      {{"a\rb=1"}, 2, "toothgn: 'a\\x0Db=1': a\\x0Db is not a parameter (one of m z alf ha c beta x dely)\n", ""},
      {{"--jobs", "0", "--table", "-"}, 2, "toothgn: --jobs: Value 0 not in range 1 to 4096 (see toothgn --help)\n", ""},
      {{"--table"}, 2, "toothgn: --table: 1 required TEXT missing (see toothgn --help)\n", ""},
      {{"-i", "--json"}, 2, "toothgn: --interactive does not go with --table, --json or --points\n", ""},
      {{"--table", "-", "--points"}, 2, "toothgn: --points with --table needs --json\n", ""},
      {{"--table", "/nonexistent/t.csv"}, 2, "toothgn: cannot open /nonexistent/t.csv: No such file or directory\n", ""},
      // A fault: its text, phase, quantity and the parameters, status 1.
      {{"alf=0"}, 1,
       "toothgn: Division by zero in zmin (working quantities) for m=20 z=10 alf=0 ha=1 c=0.25 beta=0 x=0.416 dely=0\n",
       ""},
      {{"z=0", "--json"}, 1,
       "toothgn: Division by zero in phi (boundary radius) for m=20 z=0 alf=20 ha=1 c=0.25 beta=0 x=0.416 dely=0\n", ""},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    const Ran r = call(c.args, "m\n2\n");
    ASSERT_TRUE(r.line.status) << what;
    EXPECT_EQ(*r.line.status, c.status) << what;
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.out.substr(0, c.out_begins.size()), c.out_begins) << what;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << what;
    }
  }
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
  std::istringstream lines(usage());
  int n = 0;
  for (std::string line; std::getline(lines, line); ++n) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_GT(n, 20);
  // Every option of the table is in it.
  for (const char* option : {"--help", "--version", "--interactive", "--points", "--json", "--table", "--jobs"})
    EXPECT_NE(usage().find(option), std::string::npos) << option;
}

TEST(CommandLine, NoArgumentIsTheInteractiveProgramWithItsOwnData) {
  const Ran r = call({});
  EXPECT_FALSE(r.line.status);
  EXPECT_EQ(r.line.data, builtin_data());
  EXPECT_EQ(r.out + r.err, "");
}

TEST(CommandLine, InteractiveStartsFromTheGivenValues) {
  const Ran r = call({"-i", "m=2", "z=30"});
  ASSERT_FALSE(r.line.status);
  EXPECT_NE(r.line.data, builtin_data());
  const Ran same = call({"--interactive"});
  EXPECT_EQ(same.line.data, builtin_data());

  // The dialogue shows them as its table and the run computes with them.
  test::ScriptedPlatform platform("n\n\n\n\n0\n");
  State s;
  EXPECT_EQ(run(platform, s, nullptr, r.line.data), 0);
  ASSERT_FALSE(platform.waits.empty());
  EXPECT_EQ(test::row(platform.waits[0], 6), "     1 .Мogуль                       m= 2");
  EXPECT_EQ(test::row(platform.waits[0], 7), "     2 .Чucлo зубьeв                 z= 30");
  EXPECT_EQ(test::row(platform.waits[0], 9), "     4 .Koэфф. выcoты зубa          ha= 1");
  Parameters p = builtin_parameters();
  p.values[0] = 2_r;
  p.values[1] = 30_r;
  const GearRun g = run_gear(p);
  EXPECT_EQ(s.Rl.value(), g.s.Rl.value());
  EXPECT_EQ(s.ra.value(), 32.832f);  // (z / 2 + ha + x) * m
}

TEST(CommandLine, JsonReadsBackToTheTextsValues) {
  const Ran text = call({"x=0"});
  const Ran json = call({"--json", "--points", "x=0"});
  ASSERT_EQ(json.out.back(), '\n');
  ASSERT_EQ(json.out.find('\n'), json.out.size() - 1);  // one line
  const nlohmann::json j = nlohmann::json::parse(json.out);
  std::istringstream lines(text.out);
  std::string name, value;
  int fields = 0;
  for (std::string line; std::getline(lines, line) && !line.empty(); ++fields) {
    std::istringstream words(line);
    words >> name >> value;
    ASSERT_TRUE(j.contains(name)) << name;
    if (j[name].is_number())
      EXPECT_EQ(static_cast<float>(j[name].get<double>()), std::strtof(value.c_str(), nullptr)) << name;
    else
      EXPECT_EQ(j[name].get<std::string>(), line.substr(line.find(j[name].get<std::string>()))) << name;
  }
  EXPECT_EQ(fields, static_cast<int>(j.size()) - 1);  // all but "points"
  EXPECT_EQ(j["undercut"], "yes");
  EXPECT_EQ(j["method"], "search");
  EXPECT_EQ(j["points"]["Xev"].size(), j["N"].get<std::size_t>());
  EXPECT_TRUE(j["points"]["Xpk"].contains("1"));
  EXPECT_FALSE(j["points"]["Xpk"].contains("2"));  // the tracing keeps every other point
}

// The program itself: what a shell sees, standard error apart from standard output.
TEST(CommandLine, TheProgramsStreamsAndStatus) {
  const std::string bin = TOOTHGN_BINARY;
  EXPECT_EQ(test::output_of(bin + " --version; echo $?"), "toothgn 1.0.0\n0\n");
  EXPECT_EQ(test::output_of(bin + " --bad 2>/dev/null; echo $?"), "2\n");
  EXPECT_EQ(test::output_of(bin + " alf=0 2>&1 >/dev/null | cut -c1-28; echo $?"), "toothgn: Division by zero in\n0\n");
  EXPECT_EQ(test::output_of(bin + " somefile </dev/null 2>&1; echo $?"), "toothgn: 'somefile': not NAME=VALUE\n2\n");
  EXPECT_EQ(test::output_of(bin + " m=2 z=30 --json | head -c 15"), "{\"m\":2,\"z\":30,\"");
}

// A table that runs over a second, with standard error on a terminal (the pseudo-
// terminal of script(1)): the progress line comes there, redrawn in place and erased,
// and the table itself is the same as without it.
TEST(CommandLine, AProgressLineOnATerminalOnly) {
  if (!test::on_path("script")) GTEST_SKIP() << "script is not installed";
  char folder[] = "/tmp/toothgn-progress-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder, table = dir + "/t.csv";
  {
    std::ofstream csv(table);
    csv << "z,x\n";
    for (int i = 0; i < 6000; ++i) csv << 20 + i % 100 << "," << (i % 9) / 10.0 << "\n";
  }
  const std::string bin = test::quoted(TOOTHGN_BINARY);
  // On one thread the table takes some seconds here: well over the quiet start.
  const std::string run = bin + " --table " + test::quoted(table);
  test::output_of("script -qec " + test::quoted(run + " -j 1 > " + test::quoted(dir + "/on_terminal.csv")) + " " +
                  test::quoted(dir + "/terminal.log"));
  test::output_of(run + " -j 4 > " + test::quoted(dir + "/plain.csv") + " 2> " + test::quoted(dir + "/plain.err"));
  auto read = [&](const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string terminal = read("terminal.log");
  EXPECT_NE(terminal.find("\rtoothgn: "), std::string::npos) << terminal;
  EXPECT_NE(terminal.find(" of 6000 rows, "), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("\r\x1b[K"), std::string::npos) << terminal;  // erased at the end
  EXPECT_EQ(read("plain.err"), "");
  EXPECT_EQ(read("plain.csv").size(), read("on_terminal.csv").size());
  EXPECT_TRUE(read("plain.csv") == read("on_terminal.csv"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tg
