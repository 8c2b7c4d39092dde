#include "platform/terminal_platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "support/scripted.h"
#include "support/vt.h"

namespace tg {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the front-end gets its terminal side, the test plays the terminal
// on the other. The settings start as an xterm's with nothing set.
class TerminalPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    settings_.graphics.term = "xterm-256color";
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(slave_, &t);
    before_ = t;
    size(25, 80, 0, 0);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  void size(int rows, int cols, int xpixel, int ypixel) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols),
               static_cast<unsigned short>(xpixel), static_cast<unsigned short>(ypixel)};
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // What the front-end has sent to the terminal so far.
  std::string sent() {
    std::string out;
    char buf[65536];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 20) > 0) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  std::optional<Key> key_within(TerminalPlatform& t, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (auto k = t.poll_key()) return k;
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }

  // What the action wrote on standard error.
  static std::string standard_error_of(const std::function<void()>& action) {
    int err[2];
    if (pipe(err) != 0) return "(no pipe)";
    int saved = dup(STDERR_FILENO);
    dup2(err[1], STDERR_FILENO);
    action();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(err[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    return out;
  }

  int master_ = -1, slave_ = -1;
  termios before_{};
  test::MemoryPrinter printer_;
  TerminalSettings settings_;
};

TEST_F(TerminalPlatformTest, ProbeFindsSixelAndKeepsTheKeysTypedMeanwhile) {
  size(30, 100, 1000, 600);  // cells of 10 x 20
  std::thread terminal([&] {
    std::string asked;
    while (asked.find("\x1b[c") == std::string::npos) asked += sent();
    type("k\x1b[?62;4;22c");
  });
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  terminal.join();
  EXPECT_EQ(t.display().graphics, Graphics::sixel);
  EXPECT_EQ(t.display().cell_w, 10);
  EXPECT_EQ(t.display().cell_h, 20);
  EXPECT_EQ(t.display().rows, 30);
  EXPECT_EQ(t.poll_key(), std::optional<Key>(plain('k')));
  EXPECT_EQ(t.poll_key(), std::nullopt);
}

TEST_F(TerminalPlatformTest, TextSettingAsksTheTerminalNothing) {
  settings_.graphics.setting = "text";
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  EXPECT_EQ(sent().find("\x1b[c"), std::string::npos);
  EXPECT_EQ(t.display().graphics, Graphics::text);
}

TEST_F(TerminalPlatformTest, NoAnswerMeansTextAfterTheBudget) {
  auto start = std::chrono::steady_clock::now();
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(t.display().graphics, Graphics::text);
  EXPECT_LT(took, 1500ms);
  // The cell size is asked for when the window size has no pixels, the attributes last.
  std::string asked = sent();
  EXPECT_NE(asked.find("\x1b[16t\x1b[c"), std::string::npos);
  // A late answer is no key.
  type("\x1b[?1;2c\x1b[6;16;8t");
  EXPECT_EQ(key_within(t, 60ms), std::nullopt);
}

// The terminal log: what was asked, what came back, and the choice made.
TEST_F(TerminalPlatformTest, DebugLogTellsTheQuestionsTheAnswersAndTheChoice) {
  struct Case {
    const char* what;
    const char* setting;
    const char* term;
    int xpixel, ypixel;
    const char* answer;  // typed once the attributes are asked for; null: no answer
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"sixel listed", nullptr, "xterm-256color", 800, 500, "\x1b[?62;4;22c",
       {"sent: \\e[c", "received: \\e[?62;4;22c", "answers: device attributes came, sixel listed, cell size not given",
        "window: 25 x 80 cells, 800 x 500 pixels", "picture: sixel"}},
      {"sixel without a cell size", nullptr, "xterm-256color", 0, 0, "\x1b[?62;4c",
       {"sent: \\e[16t\\e[c", "picture: characters (braille; sixel without a cell size)"}},
      {"no answer", nullptr, "xterm-256color", 0, 0, nullptr,
       {"received: no device attributes within the time allowed",
        "answers: device attributes missing, no sixel, cell size not given", "picture: characters (braille)"}},
      {"kitty", nullptr, "xterm-kitty", 0, 0, "\x1b[?62;22c", {"settings: TOOTHGN_GRAPHICS=(unset) TERM=xterm-kitty KITTY_WINDOW_ID=(unset) TMUX=(unset) STY=(unset)",
        "picture: kitty"}},
      {"the setting", "text", "xterm-256color", 0, 0, nullptr,
       {"settings: TOOTHGN_GRAPHICS=text TERM=xterm-256color KITTY_WINDOW_ID=(unset) TMUX=(unset) STY=(unset)",
        "probe: none (the setting chooses characters)", "picture: characters (braille)"}},
      {"the Linux console", nullptr, "linux", 0, 0, "\x1b[?6c", {"picture: characters (quadrant blocks)"}},
  };
  std::string path = testing::TempDir() + "toothgn_terminal.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings_.graphics.setting = c.setting;
    settings_.graphics.term = c.term;
    settings_.log = path;
    size(25, 80, c.xpixel, c.ypixel);
    std::thread terminal([&] {
      if (!c.answer) return;
      std::string asked;
      while (asked.find("\x1b[c") == std::string::npos) asked += sent();
      type(c.answer);
    });
    { TerminalPlatform t(slave_, slave_, printer_, settings_); }
    terminal.join();
    sent();
    std::ifstream in(path);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : c.lines) EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << " not in\n" << log;
  }
  std::remove(path.c_str());
}

TEST_F(TerminalPlatformTest, DebugLogThatCannotBeWrittenIsOneLineAndTheRunGoesOn) {
  settings_.graphics.setting = "text";
  settings_.log = "/nonexistent-directory/terminal.log";
  std::string err = standard_error_of([&] {
    TerminalPlatform t(slave_, slave_, printer_, settings_);
    Screen s;
    t.waiting(s);
  });
  EXPECT_EQ(err, "toothgn: cannot write the terminal log to /nonexistent-directory/terminal.log: No such file or directory\n");
  EXPECT_NE(sent().find("\x1b[H"), std::string::npos);  // the screen was drawn
}

TEST_F(TerminalPlatformTest, NoTerminalModeNoRun) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  try {
    TerminalPlatform t(p[0], slave_, printer_, settings_);
    ADD_FAILURE() << "a pipe taken as a terminal";
  } catch (const TerminalNotTaken& e) {
    EXPECT_STREQ(e.what(), "toothgn: cannot set the terminal's mode: Inappropriate ioctl for device");
  }
  close(p[0]);
  close(p[1]);
  EXPECT_EQ(sent(), "");  // nothing sent to the terminal
  // The terminal that is one is taken afterwards all the same.
  settings_.graphics.setting = "text";
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  termios raw{};
  tcgetattr(slave_, &raw);
  EXPECT_EQ(raw.c_lflag & ICANON, 0u);
}

TEST_F(TerminalPlatformTest, LoneEscAfterAShortWaitAndSequencesInPieces) {
  settings_.graphics.setting = "text";
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  type("\x1b");
  EXPECT_EQ(t.poll_key(), std::nullopt);  // may be the start of a sequence
  EXPECT_EQ(key_within(t, 200ms), std::optional<Key>(plain(keys::esc)));
  type("\x1b[");
  EXPECT_EQ(t.poll_key(), std::nullopt);
  type("1;5D\xD0");
  EXPECT_EQ(key_within(t, 200ms), std::optional<Key>(keys::ctrl_left));
  type("\xAF");  // the rest of Я
  EXPECT_EQ(key_within(t, 200ms), std::optional<Key>(plain(0x9F)));
}

TEST_F(TerminalPlatformTest, WaitBlocksUntilAKeyAndEndsWhenTheTerminalHangsUp) {
  settings_.graphics.setting = "text";
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  std::thread typist([&] {
    std::this_thread::sleep_for(150ms);
    type("x");
  });
  auto start = std::chrono::steady_clock::now();
  std::optional<Key> k;
  while (!(k = t.poll_key())) t.wait_for_key();
  EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
  EXPECT_EQ(k, std::optional<Key>(plain('x')));
  typist.join();
  close(master_);
  master_ = -1;
  EXPECT_THROW(
      {
        for (int i = 0; i < 10; ++i) t.wait_for_key();
      },
      EndOfInput);
}

TEST_F(TerminalPlatformTest, DrawsTheScreenAndGivesTheTerminalBack) {
  settings_.graphics.setting = "text";
  test::Vt vt(25, 80);
  {
    TerminalPlatform t(slave_, slave_, printer_, settings_);
    termios raw{};
    tcgetattr(slave_, &raw);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    Screen s;
    s.set_cursor(3, 5);
    for (char c : std::string("hello")) s.put_char(static_cast<std::uint8_t>(c));
    s.put_char(0x8F);  // П
    t.waiting(s);
    vt.feed(sent());
    EXPECT_EQ(vt.row(3), "    helloП");
    EXPECT_EQ(vt.cursor_row(), 3);
    EXPECT_EQ(vt.cursor_col(), 11);
    EXPECT_FALSE(vt.cursor_shown());
    t.update(s);
    EXPECT_EQ(sent(), "");  // nothing new
    s.show_cursor(true);
    t.update(s);
    EXPECT_EQ(sent(), "\x1b[?25h");
    t.ending(s);
    t.write_stdout("*Break*");
  }
  vt.feed(sent());
  EXPECT_EQ(vt.row(3), "    helloП*Break*");
  EXPECT_EQ(vt.cursor_row(), 4);  // a line end after the last output
  EXPECT_EQ(vt.cursor_col(), 1);
  EXPECT_TRUE(vt.cursor_shown());
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

TEST_F(TerminalPlatformTest, ResizeDrawsEverythingAgain) {
  settings_.graphics.setting = "text";
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  Screen s;
  s.set_cursor(2, 1);
  for (char c : std::string("text")) s.put_char(static_cast<std::uint8_t>(c));
  t.update(s);
  sent();
  size(40, 120, 0, 0);
  std::raise(SIGWINCH);
  t.update(s);
  std::string again = sent();
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(again.find("text"), std::string::npos);
  EXPECT_EQ(t.display().rows, 40);
}

TEST_F(TerminalPlatformTest, PictureFileWhenThePictureWaits) {
  settings_.graphics.setting = "text";
  std::string path = testing::TempDir() + "toothgn_terminal_picture.png";
  std::remove(path.c_str());
  settings_.picture = path;
  TerminalPlatform t(slave_, slave_, printer_, settings_);
  Screen s;
  t.waiting(s);  // the text screen: no picture
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  s.set_mode(2);
  s.set_pixel(1, 1, true);
  t.waiting(s);
  EXPECT_EQ(access(path.c_str(), F_OK), 0);
  std::remove(path.c_str());
}

TEST_F(TerminalPlatformTest, PictureFileFailureIsOneLineOnStandardError) {
  settings_.graphics.setting = "text";
  settings_.picture = "/nonexistent-directory/picture.png";
  std::string err = standard_error_of([&] {
    TerminalPlatform t(slave_, slave_, printer_, settings_);
    Screen s;
    s.set_mode(2);
    t.waiting(s);  // the run goes on
    t.waiting(s);
  });
  EXPECT_EQ(err,
            "toothgn: cannot write the picture to /nonexistent-directory/picture.png: No such file or directory\n"
            "toothgn: cannot write the picture to /nonexistent-directory/picture.png: No such file or directory\n");
}

}  // namespace
}  // namespace tg
