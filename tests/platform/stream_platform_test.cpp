#include "platform/stream_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/binary.h"
#include "support/shell.h"

namespace tg {
namespace {

const std::regex end_of_input_report("\r\nEnd of input in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
const std::regex stop_report_at_end("\r\n\r\nSTOP in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");

TEST(StreamFrontEnd, SnapshotAtEveryWaitAndEndOfInput) {
  test::Process p = test::run_binary("");
  EXPECT_EQ(p.status, 1);
  EXPECT_TRUE(std::regex_search(p.out, end_of_input_report)) << p.out;
  // The first snapshot: a heading line, then exactly 25 rows.
  ASSERT_EQ(p.out.rfind("=== screen 1 text ", 0), 0u) << p.out;
  std::size_t second = p.out.find("=== screen 2 ");
  ASSERT_NE(second, std::string::npos);
  std::string first = p.out.substr(0, second);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 26);
}

TEST(StreamFrontEnd, AnswersReplayAWholeRun) {
  test::Process p = test::run_binary("n\n\n\n\n0\n");
  EXPECT_EQ(p.status, 0) << p.out;
  EXPECT_TRUE(std::regex_search(p.out, stop_report_at_end)) << p.out;
}

TEST(StreamFrontEnd, SnapshotRowsAreUtf8WithoutTrailingBlanks) {
  Screen s;
  s.set_cursor(2, 3);
  s.put_char(0x8F);  // П in code page 866
  s.put_char('a');
  std::string shot = snapshot(s, 7);
  EXPECT_EQ(shot.substr(0, shot.find('\n')), "=== screen 7 text 2,5 ===");
  EXPECT_NE(shot.find("\n  Пa\n"), std::string::npos);
  s.set_mode(2);
  s.set_pixel(0, 0, true);
  s.set_pixel(7, 7, true);
  shot = snapshot(s, 8);
  EXPECT_EQ(shot.substr(0, shot.find('\n')), "=== screen 8 graphics 1,1 ===");
  EXPECT_NE(shot.find("\n\u2881\n"), std::string::npos);  // dots 1 and 8
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

TEST(StreamFrontEnd, PictureFileIsWrittenAtThePicturesWait) {
  std::string path = testing::TempDir() + "toothgn_stream_picture.png";
  std::remove(path.c_str());
  test::Process p = test::run_binary("n\n\n\n\n0\n", {{"TOOTHGN_PICTURE", path}});
  EXPECT_EQ(p.status, 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  EXPECT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
  std::fclose(f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  // The header chunk: 640 wide, 480 high (the screen's rows repeated to its 4:3).
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 480);
  std::remove(path.c_str());
}

TEST(StreamFrontEnd, PictureFileFailureDoesNotStopTheRun) {
  test::Process p = test::run_binary("n\n\n\n\n0\n", {{"TOOTHGN_PICTURE", "/nonexistent-dir/picture.png"}});
  EXPECT_EQ(p.status, 0);
  EXPECT_TRUE(std::regex_search(p.out, stop_report_at_end));
}

}  // namespace
}  // namespace tg

namespace tg {
namespace {

// On a terminal that cannot address its cursor the program sends no control sequence
// and leaves the terminal in its line mode: the user answers line by line and sees a
// snapshot at each wait, as in a pipe.
TEST(StreamFrontEnd, OnATerminalWithoutCursorAddressingAWholeRunLineByLine) {
  std::string dir = testing::TempDir() + "toothgn_terminfo";
  std::filesystem::create_directories(dir);
  std::string line_mode_term = test::terminfo_without_cursor_addressing(dir);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
  };
  std::vector<Case> cases = {
      {"TERM=dumb", {{"TERM", "dumb"}}, {}},
      {"TERM unset", {}, {"TERM"}},
  };
  if (!line_mode_term.empty())
    cases.push_back({"an entry without cup", {{"TERM", line_mode_term}, {"TERMINFO", dir}}, {}});
  else
    ADD_FAILURE() << "tic could not compile the terminfo entry";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TerminalProcess p = test::run_binary_on_pty({"n", "", "", "", "0"}, c.env, c.unset);
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(p.out.find('\x1b'), std::string::npos) << "an escape byte came";
    EXPECT_TRUE(p.line_mode_kept);
    EXPECT_TRUE(std::regex_search(p.out, std::regex("=== screen 5 text [0-9]+,[0-9]+ ===")));
    EXPECT_NE(p.out.find("n\r\n"), std::string::npos) << "the terminal's own echo of the answer";
    EXPECT_TRUE(std::regex_search(p.out, std::regex("STOP in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}")));
  }
  std::filesystem::remove_all(dir);
}

// The same pseudo-terminal with a terminal that can: the screen is drawn with control
// sequences, which the test above would see.
TEST(StreamFrontEnd, OnATerminalWithCursorAddressingTheTerminalFrontEnd) {
  test::TerminalProcess p =
      test::run_binary_on_pty({}, {{"TERM", "xterm-256color"}, {"TOOTHGN_GRAPHICS", "text"}}, {}, 300);
  EXPECT_NE(p.out.find("\x1b["), std::string::npos);
  EXPECT_EQ(p.out.find("=== screen"), std::string::npos);
}

}  // namespace
}  // namespace tg
