#include "services/console.h"

#include <gtest/gtest.h>

#include "support/scripted.h"

namespace tg {
namespace {

struct ConsoleTest : ::testing::Test {
  test::ScriptedPlatform platform;
  Machine m{platform};
  std::string row(int r) { return test::row(m.screen, r); }
};

TEST_F(ConsoleTest, ItemsFollowEachOther) {
  locate(m, 3, 5);
  number_item(m, 7_r, End::none);
  text_item(m, ".", End::none);
  text_item(m, "abc", End::line);
  EXPECT_EQ(row(3), "     7 .abc");
  EXPECT_EQ(m.screen.row(), 4);
  EXPECT_EQ(m.screen.col(), 1);
}

TEST_F(ConsoleTest, FitRuleMovesAnItemThatDoesNotFit) {
  locate(m, 1, 75);
  number_item(m, 1234567_r, End::none);  // 9 characters, 6 left on the line
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), " 1234567");
  locate(m, 5, 72);
  number_item(m, 1234567_r, End::none);  // exactly fits: columns 72 to 80
  EXPECT_EQ(test::cells(m.screen, 5, 72, 9), " 1234567 ");
  EXPECT_EQ(m.screen.col(), 81);  // the wrap is pending
  text_item(m, "x", End::none);   // no room left at all
  EXPECT_EQ(row(6), "x");
}

TEST_F(ConsoleTest, LongTextAtColumnOneStartsThereAndWraps) {
  std::string text(85, 'a');
  locate(m, 2, 1);
  text_item(m, text, End::none);
  EXPECT_EQ(row(2), std::string(80, 'a'));
  EXPECT_EQ(row(3), "aaaaa");
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsTheWindow) {
  locate(m, 1, 1);
  text_item(m, "top", End::line);
  locate(m, 25, 1);
  text_item(m, "status", End::none);
  locate(m, 24, 1);
  text_item(m, "last", End::line);
  EXPECT_EQ(row(23), "last");  // the text itself ends on row 23
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(25), "status");  // row 25 never scrolls
  EXPECT_EQ(m.screen.row(), 24);
  locate(m, 25, 10);
  line_end(m);  // a line end on row 25 goes to row 24 and scrolls
  EXPECT_EQ(m.screen.row(), 24);
  EXPECT_EQ(row(22), "last");
}

TEST_F(ConsoleTest, CursorPositionOutOfRange) {
  const std::pair<int, int> bad[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, 5}, {256, 1}, {1, 256}};
  for (auto [r, c] : bad) {
    try {
      locate(m, r, c);
      ADD_FAILURE() << r << "," << c;
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, Err::illegal_function_call);
    }
  }
  EXPECT_NO_THROW(locate(m, 25, 1));  // the soft-key line is off
  m.screen.softkeys_on("legend");
  EXPECT_THROW(locate(m, 25, 1), RunError);
  EXPECT_NO_THROW(locate(m, 24, 80));
}

TEST_F(ConsoleTest, ControlCharactersAct) {
  locate(m, 4, 1);
  write_chars(m, "ab\tc");
  EXPECT_EQ(row(4), "ab      c");
  write_chars(m, "\bd");
  EXPECT_EQ(row(4), "ab      d");
  write_char(m, 7);
  EXPECT_EQ(platform.bells, 1);
  write_chars(m, "\rx");
  EXPECT_EQ(row(5), "x");
}

TEST_F(ConsoleTest, ClearScreenAndSoftKeyLine) {
  m.screen.softkeys_on("legend");
  clear_screen(m);
  EXPECT_EQ(row(25), "legend");  // the soft-key line lies outside what clearing blanks
  write_char(m, 12);             // and the form feed clears the same way
  EXPECT_EQ(row(25), "legend");
  soft_keys_off(m);
  EXPECT_EQ(row(25), "");
  locate(m, 25, 1);
  text_item(m, "x", End::none);
  clear_screen(m);
  for (int r = 1; r <= Screen::rows; ++r) EXPECT_EQ(row(r), "");
  EXPECT_EQ(m.screen.row(), 1);
  EXPECT_EQ(m.screen.col(), 1);
}

}  // namespace
}  // namespace tg
