#include "platform/stream_platform.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/binary.h"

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
  // The header chunk: 640 wide, 200 high.
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 200);
  std::remove(path.c_str());
}

TEST(StreamFrontEnd, PictureFileFailureDoesNotStopTheRun) {
  test::Process p = test::run_binary("n\n\n\n\n0\n", {{"TOOTHGN_PICTURE", "/nonexistent-dir/picture.png"}});
  EXPECT_EQ(p.status, 0);
  EXPECT_TRUE(std::regex_search(p.out, stop_report_at_end));
}

}  // namespace
}  // namespace tg
