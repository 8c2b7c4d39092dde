// The built program on a real terminal: tmux runs a shell in an 80 x 25 pane, the test
// types into it and reads the pane back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "support/binary.h"
#include "support/shell.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::output_of;
using test::quoted;
using test::block_row;
using test::braille_row;
using test::read_picture;
using namespace std::chrono_literals;

bool have_tmux() { return output_of("tmux -V").rfind("tmux", 0) == 0; }

// One tmux server of the test's own with one 80 x 25 pane running a shell, and a
// directory for the files the test and the shell exchange.
class Pane {
 public:
  Pane() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    static int panes = 0;
    name_ = std::string("toothgn-") + info->name() + "-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
    dir_ = fs::temp_directory_path() / name_;
    fs::create_directories(dir_);
    tmux("-f /dev/null new-session -d -s run -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color"
         " -e TOOTHGN_PRINTER=" + quoted(file("paper")) + " sh");
    tmux("set -g status off");
    line("PS1='sh$ '; printf '\\033[H\\033[2J'");
    wait_for([](const Pane& p) { return p.row(1) == "sh$"; });
  }
  ~Pane() {
    tmux("kill-server");
    // The pane's shell may still be writing its last files as it goes: try again
    // for a moment rather than throw from here.
    std::error_code gone;
    for (int attempt = 0; attempt < 50 && (fs::remove_all(dir_, gone), gone); ++attempt)
      std::this_thread::sleep_for(20ms);
  }

  std::string file(const std::string& leaf) const { return (dir_ / leaf).string(); }

  std::string tmux(const std::string& args) const {
    return output_of("LC_ALL=C.UTF-8 tmux -u -L " + name_ + " " + args);
  }
  void type(const std::string& text) const { tmux("send-keys -t run -l " + quoted(text)); }
  void key(const std::string& name) const { tmux("send-keys -t run " + name); }
  void line(const std::string& text) const {
    type(text);
    key("Enter");
  }

  // The pane's rows, trailing blanks removed, counted from 1.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    std::istringstream in(tmux("capture-pane -p -t run"));
    for (std::string r; std::getline(in, r);) out.push_back(r.substr(0, r.find_last_not_of(' ') + 1));
    out.resize(25);
    return out;
  }
  std::string row(int r) const { return rows()[r - 1]; }
  std::string screen() const {
    std::string all;
    int n = 0;
    for (const std::string& r : rows()) all += std::to_string(++n) + "|" + r + "\n";
    return all;
  }
  // Whether the cursor is shown, and where it stands (row, column from 1).
  std::string cursor() const {
    std::string c = tmux("display -p -t run '#{cursor_flag} #{cursor_y} #{cursor_x}'");
    int flag = 0, y = 0, x = 0;
    std::sscanf(c.c_str(), "%d %d %d", &flag, &y, &x);
    return (flag ? "shown " : "hidden ") + std::to_string(y + 1) + "," + std::to_string(x + 1);
  }

  // The pane's terminal device, and its mode as `stty` gives it (`-g`, or `-a` to read).
  std::string tty() const {
    std::string t = tmux("display -p -t run '#{pane_tty}'");
    return t.substr(0, t.find('\n'));
  }
  std::string mode(const std::string& form = "-g") const {
    std::string m = output_of("stty " + form + " -F " + tty());
    return form == "-g" ? m.substr(0, m.find('\n')) : m;
  }

  // Polls the pane until the condition holds; false after three seconds.
  bool wait_for(const std::function<bool(const Pane&)>& ok) const {
    for (auto end = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < end;) {
      if (ok(*this)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return ok(*this);
  }
  bool wait_for_text(const std::string& text) const {
    return wait_for([&](const Pane& p) { return p.screen().find(text) != std::string::npos; });
  }

  // Starts the program from the shell, in a script that notes its own process id, and
  // after the program its exit status and the terminal's mode. The script goes on even
  // when the program dies of SIGINT.
  void start_program(const std::string& settings = "") const {
    line(settings + " sh -c 'trap : INT; stty -g > " + file("mode-before") + "; echo $$ > " + file("pid") + "; " +
         TOOTHGN_BINARY + "; echo \"exit=$?\"; stty -g > " + file("mode-after") + "'");
  }
  // The program: the script's child.
  pid_t program_pid() const {
    for (int i = 0; i < 150; ++i) {
      pid_t script = 0, child = 0;
      std::ifstream(file("pid")) >> script;
      if (script) std::ifstream("/proc/" + std::to_string(script) + "/task/" + std::to_string(script) + "/children") >> child;
      if (child) return child;
      std::this_thread::sleep_for(20ms);
    }
    return 0;
  }
  // After the program: the shell is back, in the terminal mode it had before.
  void expect_shell_restored() const {
    ASSERT_TRUE(wait_for([&](const Pane&) { return fs::exists(file("mode-after")) && fs::file_size(file("mode-after")) > 0; }))
        << screen();
    std::string before, after;
    std::ifstream(file("mode-before")) >> before;
    std::ifstream(file("mode-after")) >> after;
    EXPECT_EQ(before, after) << "the terminal's mode was not given back";
    // Typing echoes and a command runs: the line discipline is back.
    line("echo works-$((6*7))");
    EXPECT_TRUE(wait_for_text("|sh$ echo works-$((6*7))\n")) << screen();
    EXPECT_TRUE(wait_for_text("|works-42\n")) << screen();
    EXPECT_EQ(cursor().substr(0, 5), "shown");
  }

 private:
  std::string name_;
  fs::path dir_;
};

// The row on which a text stands, 0 when none.
int row_of(const std::vector<std::string>& rows, const std::string& text) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return utime + stime;
}

const std::string correction_question = " Для корректировки данных введите k, иначе - n:";
const std::string boundary_screen = " Paguуc oкpужнocтu гpaнuчныx тoчeк Rl=";
const std::string press_any_key = " Press any key.";
const std::string print_question = " Для вывода на печать введите 1, иначе 0 -?";

// The same run through the stream front-end: the screen at each wait, as the snapshots
// give it (a heading with the cursor, then the 25 rows).
struct Snapshot {
  std::string cursor;  // "row,column"
  std::vector<std::string> rows;
};
std::vector<Snapshot> stream_run(const std::string& answers) {
  std::vector<Snapshot> out;
  std::istringstream in(test::run_binary(answers).out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("=== screen ", 0) != 0) continue;
    Snapshot s;
    std::istringstream heading(line.substr(11));
    std::string number, mode;
    heading >> number >> mode >> s.cursor;
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.rows.push_back(line);
    out.push_back(s);
  }
  return out;
}

// The pane shows the screen of a snapshot, the cursor where it stands (in column 80
// while a wrap is pending), shown for a line input and hidden for a key.
testing::AssertionResult shows(const Pane& pane, const Snapshot& want, bool line_input) {
  bool same = pane.wait_for([&](const Pane& p) { return p.rows() == want.rows; });
  int row = 0, col = 0;
  std::sscanf(want.cursor.c_str(), "%d,%d", &row, &col);
  std::string cursor = std::string(line_input ? "shown " : "hidden ") + std::to_string(row) + "," +
                       std::to_string(std::min(col, 80));
  if (same && pane.cursor() == cursor) return testing::AssertionSuccess();
  std::string expected;
  for (std::size_t r = 0; r < want.rows.size(); ++r) expected += std::to_string(r + 1) + "|" + want.rows[r] + "\n";
  return testing::AssertionFailure() << "the pane:\n" << pane.screen() << "cursor " << pane.cursor()
                                     << "\nthe screen model:\n" << expected << "cursor " << cursor;
}

#define NEED_TMUX() \
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed; scripts/setup.sh installs it"

// The picture file, once it is there and whole (it is written just after the picture
// is drawn); empty when it does not come.
std::vector<bool> wait_for_picture(const std::string& path) {
  std::vector<bool> on;
  for (int i = 0; i < 150 && on.empty(); ++i) {
    on = read_picture(path);
    if (on.empty()) std::this_thread::sleep_for(20ms);
  }
  return on;
}

TEST(TerminalEndToEnd, WholeRunLeavesTheReportAndAWorkingShell) {
  NEED_TMUX();
  std::vector<Snapshot> model = stream_run("n\nxyz0\n");
  ASSERT_EQ(model.size(), 6u) << "the stream front-end's run";
  Pane pane;
  pane.start_program("TOOTHGN_PICTURE=" + pane.file("picture.png"));

  // The parameter table with the correction question, the cursor at the answer.
  ASSERT_TRUE(shows(pane, model[0], true));
  EXPECT_TRUE(pane.row(15).ends_with(correction_question)) << pane.row(15);
  pane.type("n");
  ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.row(17).ends_with("-? n"); })) << pane.screen();
  pane.key("Enter");

  // The boundary-radius screen.
  ASSERT_TRUE(shows(pane, model[1], false));
  EXPECT_EQ(pane.row(12), "              " + boundary_screen + " 93.96928");

  // The picture in braille, with the prompt, whose line end scrolled it, on row 23; the
  // picture file, written when the prompt began to wait, shows the same pixels.
  pane.type("x");
  ASSERT_TRUE(shows(pane, model[2], false));
  EXPECT_EQ(pane.row(23), std::string(32, ' ') + press_any_key);
  std::vector<bool> picture = wait_for_picture(pane.file("picture.png"));
  ASSERT_FALSE(picture.empty()) << "no picture file";
  auto rows = pane.rows();
  for (int r = 1; r <= 25; ++r) {
    if (r != 23) {
      EXPECT_EQ(rows[r - 1], braille_row(picture, r)) << "row " << r;
    }
  }

  // The lists of the transitional curve and the flank, then the involutes and the print
  // question.
  pane.type("y");
  ASSERT_TRUE(shows(pane, model[3], false));
  EXPECT_EQ(pane.row(1), " Координаты точек переходной кривой :");
  pane.type("z");
  ASSERT_TRUE(shows(pane, model[4], true));
  EXPECT_EQ(pane.row(24), print_question);
  EXPECT_EQ(pane.row(12), " Координаты точек удлиненной эвольвенты :");

  // Not printed: the report at the program's cursor, the shell after it.
  pane.line("0");
  ASSERT_TRUE(pane.wait_for_text("exit=0")) << pane.screen();
  rows = pane.rows();
  int report = row_of(rows, "STOP in module TOOTHGN  at address ");
  ASSERT_GT(report, 0) << pane.screen();
  EXPECT_TRUE(std::regex_match(rows[report - 1], std::regex("STOP in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << rows[report - 1];
  EXPECT_EQ(rows[report], "exit=0");
  // Above it the answer's row, the row where the cursor stood after it, and the row of
  // the report's first line end.
  EXPECT_EQ(rows[report - 4], print_question + " 0");
  EXPECT_EQ(rows[report - 3], "");
  EXPECT_EQ(rows[report - 2], "");
  pane.expect_shell_restored();
}

TEST(TerminalEndToEnd, BreakInALineInputEndsTheRunAtTheCursor) {
  NEED_TMUX();
  Pane pane;
  pane.start_program();
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  pane.type("k1");
  pane.key("C-c");
  ASSERT_TRUE(pane.wait_for_text("exit=0")) << pane.screen();
  EXPECT_EQ(pane.row(17), "                      -? k1*Break*");
  EXPECT_EQ(pane.row(18), "exit=0");
  pane.expect_shell_restored();
}

TEST(TerminalEndToEnd, SignalsFromOutsideRestoreTheTerminal) {
  NEED_TMUX();
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    Pane pane;
    pane.start_program();
    pid_t pid = pane.program_pid();
    ASSERT_GT(pid, 0);
    // In the middle of a line input.
    ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
    pane.type("k");
    ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.row(17).ends_with("-? k"); })) << pane.screen();
    ASSERT_EQ(kill(pid, sig), 0);
    ASSERT_TRUE(pane.wait_for_text("exit=" + std::to_string(128 + sig))) << pane.screen();
    EXPECT_NE(pane.screen().find(correction_question), std::string::npos);  // the last screen stays
    pane.expect_shell_restored();
  }
}

TEST(TerminalEndToEnd, StopGivesTheTerminalBackAndContinueDrawsAgain) {
  NEED_TMUX();
  Pane pane;
  pane.start_program();
  pid_t pid = pane.program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  std::string tty = pane.tty();
  auto mode = [&] { return pane.mode(); };
  std::string raw = mode();
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(pane.wait_for([&](const Pane&) { return mode() != raw; })) << "the mode stayed raw while stopped";
  std::string before;
  std::ifstream(pane.file("mode-before")) >> before;
  EXPECT_EQ(mode(), before);
  // Meanwhile something else writes on the terminal.
  std::system(("printf '\\033[5;5Hgarbage' > " + tty).c_str());
  ASSERT_TRUE(pane.wait_for_text("garbage")) << pane.screen();
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_TRUE(pane.wait_for([&](const Pane& p) { return mode() == raw && p.screen().find("garbage") == std::string::npos; }))
      << pane.screen();
  EXPECT_TRUE(pane.row(15).ends_with(correction_question)) << pane.screen();
  kill(pid, SIGTERM);
}

// The process's state letter in /proc: T when it is stopped.
char process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? '?' : stat[paren + 2];
}

// Whether `stty -a` lists the setting switched on (as "icanon", not "-icanon").
bool lists(const std::string& stty, const std::string& flag) {
  std::istringstream words(stty);
  for (std::string w; words >> w;)
    if (w == flag || w == flag + ";") return true;
  return false;
}

// Ctrl+Z in a line input and in a key wait stops the job for the shell, the terminal in
// its own mode and the shell's prompt on the last row; fg brings the same screen back
// and the run goes on.
TEST(TerminalEndToEnd, CtrlZStopsTheJobAndFgBringsTheScreenBack) {
  NEED_TMUX();
  Pane pane;
  pane.start_program();
  pid_t pid = pane.program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  std::string raw = pane.mode();
  pane.type("k");  // half an answer
  ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.row(17).ends_with("-? k"); })) << pane.screen();
  auto suspend_and_resume = [&](const std::string& where) {
    SCOPED_TRACE(where);
    std::vector<std::string> screen = pane.rows();
    std::string cursor = pane.cursor();
    pane.key("C-z");
    ASSERT_TRUE(pane.wait_for([&](const Pane&) { return process_state(pid) == 'T'; })) << pane.screen();
    ASSERT_TRUE(pane.wait_for([&](const Pane&) { return pane.mode() != raw; }))
        << "the mode stayed raw\n" << pane.screen();
    std::string modes = pane.mode("-a");
    EXPECT_TRUE(lists(modes, "icanon") && lists(modes, "echo")) << modes;
    ASSERT_TRUE(pane.wait_for_text("sh$")) << "no prompt of the shell\n" << pane.screen();
    // The prompt below the program's screen, on the window's last row, not in its middle.
    ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.rows().back().starts_with("sh$"); })) << pane.screen();
    pane.line("fg");
    ASSERT_TRUE(pane.wait_for([&](const Pane& p) { return p.rows() == screen && p.cursor() == cursor; }))
        << pane.screen() << pane.cursor() << " instead of " << cursor;
    EXPECT_EQ(pane.mode(), raw);
  };
  suspend_and_resume("in a line input");
  // The answer goes on from where it stood: k was kept and Ctrl+Z added nothing.
  pane.type("\b");
  pane.line("n");
  ASSERT_TRUE(pane.wait_for_text(boundary_screen)) << pane.screen();
  suspend_and_resume("in a key wait");
  // The key goes on to the picture, whose prompt is the boundary screen's own words:
  // what is waited for is the boundary screen gone and a prompt there.
  pane.type("x");
  EXPECT_TRUE(pane.wait_for([](const Pane& p) {
    return p.screen().find(boundary_screen) == std::string::npos && p.screen().find(press_any_key) != std::string::npos;
  })) << pane.screen();
  kill(pid, SIGTERM);
}

// The setting TOOTHGN_DEBUG_TERMINAL reaches the front-end: the log tells what tmux was
// asked and what it answered.
TEST(TerminalEndToEnd, DebugTerminalSettingWritesTheLog) {
  NEED_TMUX();
  Pane pane;
  pane.start_program("TOOTHGN_DEBUG_TERMINAL=" + pane.file("terminal.log"));
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  std::ifstream in(pane.file("terminal.log"));
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(" TERM=tmux-256color "), std::string::npos) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nsent: [^\n]*\\e\[c\n)"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\nreceived: \\e\[\?[0-9;]*c\n)"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("\npicture: [a-z]+"))) << log;
  kill(pane.program_pid(), SIGTERM);
}

TEST(TerminalEndToEnd, NoCpuWhileWaitingForAKey) {
  NEED_TMUX();
  Pane pane;
  pane.start_program();
  pid_t pid = pane.program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  pane.line("n");
  ASSERT_TRUE(pane.wait_for_text(press_any_key)) << pane.screen();
  std::this_thread::sleep_for(100ms);  // past the drawing
  long before = cpu_ticks(pid);
  std::this_thread::sleep_for(2s);
  long used = cpu_ticks(pid) - before;
  EXPECT_LE(used, 1) << "clock ticks used in two seconds of waiting";
  kill(pid, SIGTERM);
}

TEST(TerminalEndToEnd, TooSmallTerminalSaysSoUntilResized) {
  NEED_TMUX();
  Pane pane;
  std::string picture = pane.file("picture.png");
  pane.start_program("TOOTHGN_PICTURE=" + picture);
  ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
  pane.tmux("resize-window -t run -x 70 -y 25");
  ASSERT_TRUE(pane.wait_for_text("smaller than 80 x 25")) << pane.screen();
  EXPECT_EQ(pane.screen().find(correction_question), std::string::npos);
  // Keys typed meanwhile wait with the program: the picture does not come yet.
  pane.line("n");
  pane.type("x");
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(fs::exists(picture));
  EXPECT_NE(pane.screen().find("smaller than 80 x 25"), std::string::npos);
  // Resized: everything drawn again, and the keys go on with the run.
  pane.tmux("resize-window -t run -x 80 -y 25");
  ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.row(23) == std::string(32, ' ') + press_any_key; }))
      << pane.screen();
  EXPECT_FALSE(wait_for_picture(picture).empty());
  EXPECT_EQ(pane.screen().find("smaller than"), std::string::npos);
  kill(pane.program_pid(), SIGTERM);
}

// The Linux console's fonts have no braille: there the picture comes in quadrant
// blocks, cell for cell as the picture file's pixels say; the setting chooses either
// view on any terminal.
TEST(TerminalEndToEnd, LinuxConsoleShowsThePictureInQuadrantBlocks) {
  NEED_TMUX();
  const std::pair<std::string, std::string (*)(const std::vector<bool>&, int)> cases[] = {
      {"TERM=linux", block_row},
      {"TERM=linux TOOTHGN_GRAPHICS=braille", braille_row},
      {"TOOTHGN_GRAPHICS=blocks", block_row},
  };
  for (const auto& [settings, view] : cases) {
    SCOPED_TRACE(settings);
    Pane pane;
    pane.start_program(settings + " TOOTHGN_PICTURE=" + pane.file("picture.png"));
    ASSERT_TRUE(pane.wait_for_text(correction_question)) << pane.screen();
    pane.line("n");
    pane.type("x");
    ASSERT_TRUE(pane.wait_for([](const Pane& p) { return p.row(23) == std::string(32, ' ') + press_any_key; }))
        << pane.screen();
    std::vector<bool> picture = wait_for_picture(pane.file("picture.png"));
    ASSERT_FALSE(picture.empty()) << "no picture file";
    auto rows = pane.rows();
    for (int r = 1; r <= 25; ++r) {
      if (r != 23) {
        EXPECT_EQ(rows[r - 1], view(picture, r)) << "row " << r;
      }
    }
    kill(pane.program_pid(), SIGTERM);
  }
}

}  // namespace
}  // namespace tg
