#include "listings/screen_lists.h"

#include <gtest/gtest.h>

#include "program/texts.h"
#include "support/scripted.h"

namespace tg {
namespace {

// Points sampled as by the tracing of a tooth, at the odd indices 1 to 21.
State traced_state(Real npk, Real npr) {
  State s;
  for (int i = 1; i <= 21; i += 2) {
    s.Xpk[i] = Real(-(Ext(i) * 1.25_r + 10));  // the transitional curve lies at negative X
    s.Ypk[i] = Real(-(Ext(i) * 2.5_r));
    s.Xpr[i] = Real(-(20 - Ext(i)));
    s.Ypr[i] = Real(Ext(i) * 1.75_r - 6);
  }
  s.Xpr[1] = -19.0059_r;
  s.Ypr[1] = -6.2197_r;
  s.Xpk[21] = 777_r;  // index 21 is never listed
  s.Xpr[21] = 777_r;
  s.Npk = npk;
  s.Npr = npr;
  s.Xmin = 8.04_r;
  s.Ymin = -37.56_r;
  return s;
}

struct ScreenListsTest : ::testing::Test {
  test::ScriptedPlatform platform{"k"};
  Machine m{platform};
  // The screen while the key prompt waits.
  const Screen& shown() { return platform.waits.at(0); }
  std::string row(int r) { return test::row(shown(), r); }
};

TEST_F(ScreenListsTest, FullListsFillTwentyThreeRows) {
  State s = traced_state(20_r, 22_r);
  m.screen.set_mode(2);  // the picture is on the screen before
  show_point_lists(s, m);
  ASSERT_EQ(platform.waits.size(), 1u);
  EXPECT_EQ(shown().mode(), 0);

  EXPECT_EQ(row(1), " Координаты точек переходной кривой :");
  EXPECT_EQ(row(2), " Xpk( 1 )=   11.3     Ypk( 1 )=   -2.5");
  EXPECT_EQ(row(3), " Xpk( 3 )=   13.8     Ypk( 3 )=   -7.5");
  EXPECT_EQ(row(10), " Xpk( 17 )=   31.3     Ypk( 17 )=  -42.5");
  EXPECT_EQ(row(11), " Xpk( 19 )=   33.8     Ypk( 19 )=  -47.5");
  EXPECT_EQ(row(12), " Координаты точек профиля зуба :");
  EXPECT_EQ(row(13), " Xpr( 1 )=   19.0     Ypr( 1 )=   -6.2");
  EXPECT_EQ(row(14), " Xpr( 3 )=   17.0     Ypr( 3 )=   -0.8");
  EXPECT_EQ(row(22), " Xpr( 19 )=    1.0     Ypr( 19 )=   27.3");
  // The summary line " Xmin=    8.0     Ymin=  -37.6", whose first 16 columns the
  // prompt covers: " Xmin=", its field and three of the four blanks.
  EXPECT_EQ(row(23), " Press any key. " "  Ymin=  -37.6");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(shown().row(), 24);
  EXPECT_EQ(shown().col(), 1);
}

TEST_F(ScreenListsTest, TwentyAndTwentyOnePointsGiveTheSameTenLines) {
  State a = traced_state(20_r, 21_r), b = traced_state(21_r, 22_r);
  show_point_lists(a, m);
  test::ScriptedPlatform other{"k"};
  Machine m2{other};
  show_point_lists(b, m2);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(r), test::row(other.waits.at(0), r)) << r;
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r).find("777"), std::string::npos) << r;
}

TEST_F(ScreenListsTest, ShortListsLeaveTheSummaryClearOfThePrompt) {
  State s = traced_state(5_r, 3_r);
  show_point_lists(s, m);
  EXPECT_EQ(row(1), " Координаты точек переходной кривой :");
  EXPECT_EQ(row(2), " Xpk( 1 )=   11.3     Ypk( 1 )=   -2.5");
  EXPECT_EQ(row(4), " Xpk( 5 )=   16.3     Ypk( 5 )=  -12.5");
  EXPECT_EQ(row(5), " Координаты точек профиля зуба :");
  EXPECT_EQ(row(6), " Xpr( 1 )=   19.0     Ypr( 1 )=   -6.2");
  EXPECT_EQ(row(7), " Xpr( 3 )=   17.0     Ypr( 3 )=   -0.8");
  EXPECT_EQ(row(8), " Xmin=    8.0     Ymin=  -37.6");
  for (int r = 9; r <= 22; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(row(23), " Press any key.");
}

TEST_F(ScreenListsTest, ProfileHeadingFollowsAListThatStoppedAtItsCount) {
  // Counts between the odd indices, and a count below the first index.
  State s = traced_state(2_r, 0_r);
  show_point_lists(s, m);
  EXPECT_EQ(row(2), " Xpk( 1 )=   11.3     Ypk( 1 )=   -2.5");
  EXPECT_EQ(row(3), " Координаты точек профиля зуба :");
  EXPECT_EQ(row(4), " Xmin=    8.0     Ymin=  -37.6");
}

// The involute lists as the involute computation writes them, N points each.
void involute_lists(Machine& m, int n) {
  show_involute_heading(m, Involute::shortened);
  for (int i = 1; i <= n; ++i)
    show_coordinate_line(m, texts::stem_xev, texts::stem_yev, Real(i), Real(Ext(i) * 10 - 61),
                         47.0583_r);
  show_involute_heading(m, Involute::lengthened);
  for (int i = 1; i <= n; ++i)
    show_coordinate_line(m, texts::stem_xlv, texts::stem_ylv, Real(i), -40.2426_r,
                         Real(Ext(i) * 4));
}

TEST(InvoluteScreen, ElevenPointsEachScrollTheFirstHeadingOff) {
  test::ScriptedPlatform platform;
  Machine m{platform};
  involute_lists(m, 11);
  const Screen& s = m.screen;
  EXPECT_EQ(test::row(s, 1), " Xev( 1 )=  -51.0     Yev( 1 )=   47.1");
  EXPECT_EQ(test::row(s, 10), " Xev( 10 )=   39.0     Yev( 10 )=   47.1");
  EXPECT_EQ(test::row(s, 11), " Xev( 11 )=   49.0     Yev( 11 )=   47.1");
  EXPECT_EQ(test::row(s, 12), " Координаты точек удлиненной эвольвенты :");
  EXPECT_EQ(test::row(s, 13), " Xlv( 1 )=  -40.2     Ylv( 1 )=    4.0");
  EXPECT_EQ(test::row(s, 23), " Xlv( 11 )=  -40.2     Ylv( 11 )=   44.0");
  EXPECT_EQ(test::row(s, 24), "");  // free for the print question
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);
}

TEST(InvoluteScreen, TenPointsEachFitWithoutScrolling) {
  test::ScriptedPlatform platform;
  Machine m{platform};
  involute_lists(m, 10);
  const Screen& s = m.screen;
  EXPECT_EQ(test::row(s, 1), " Коoрдинаты точек укороченной эвольвенты :");
  EXPECT_EQ(test::row(s, 2), " Xev( 1 )=  -51.0     Yev( 1 )=   47.1");
  EXPECT_EQ(test::row(s, 12), " Координаты точек удлиненной эвольвенты :");
  EXPECT_EQ(test::row(s, 22), " Xlv( 10 )=  -40.2     Ylv( 10 )=   40.0");
  EXPECT_EQ(s.row(), 23);
}

TEST(CoordinateLine, LengthsOfOneAndTwoDigitIndices) {
  test::ScriptedPlatform platform;
  Machine m{platform};
  show_coordinate_line(m, texts::stem_xev, texts::stem_yev, 9_r, 1_r, 2_r);
  show_coordinate_line(m, texts::stem_xev, texts::stem_yev, 10_r, 1_r, 2_r);
  EXPECT_EQ(test::row(m.screen, 1).size(), 38u);
  EXPECT_EQ(test::row(m.screen, 2).size(), 40u);
}


// The built-in table, run through to the print question.
constexpr const char* builtin_run = "n\nkkk0\n";

TEST(BuiltinRun, PointListsScreenRowByRow) {
  test::RunResult r = test::run_script(builtin_run);
  const Screen* lists = nullptr;
  for (const Screen& s : r.platform.waits)
    if (test::row(s, 1) == " Координаты точек переходной кривой :") lists = &s;
  ASSERT_NE(lists, nullptr);
  const std::pair<int, const char*> rows[] = {
      {2, " Xpk( 1 )=   18.2     Ypk( 1 )=   -9.6"},  // X of the fillet is negative
      {3, " Xpk( 3 )=   18.2     Ypk( 3 )=  -12.1"},
      {11, " Xpk( 19 )=   23.8     Ypk( 19 )=  -20.1"},
      {12, " Координаты точек профиля зуба :"},
      {13, " Xpr( 1 )=   19.0     Ypr( 1 )=   -6.2"},  // Xpr(1) = -19.0059, Ypr(1) = -6.2197
      {17, " Xpr( 9 )=   15.7     Ypr( 9 )=    8.3"},
      {18, " Xpr( 11 )=   14.0     Ypr( 11 )=   12.0"},
      {22, " Xpr( 19 )=    4.3     Ypr( 19 )=   26.5"},
      {23, " Press any key.   Ymin=  -11.0"},
      {24, ""},
  };
  for (auto [n, text] : rows) EXPECT_EQ(test::row(*lists, n), text) << n;
}

TEST(BuiltinRun, InvoluteScreenScrollsOneRowBeforeThePrintQuestion) {
  test::RunResult r = test::run_script(builtin_run);
  ASSERT_FALSE(r.platform.waits.empty());
  const Screen& question = r.platform.waits.back();
  EXPECT_EQ(test::row(question, 24), " Для вывода на печать введите 1, иначе 0 -?");
  const std::pair<int, const char*> rows[] = {
      {1, " Xev( 1 )=  -61.0     Yev( 1 )=   47.1"},  // the heading has scrolled off
      {2, " Xev( 2 )=  -45.0     Yev( 2 )=   41.9"},
      {11, " Xev( 11 )=   35.5     Yev( 11 )=   55.2"},
      {12, " Координаты точек удлиненной эвольвенты :"},
      {13, " Xlv( 1 )=  -40.2     Ylv( 1 )=    9.1"},
      {23, " Xlv( 11 )=   -7.0     Ylv( 11 )=   47.2"},
  };
  for (auto [n, text] : rows) EXPECT_EQ(test::row(question, n), text) << n;
}

}  // namespace
}  // namespace tg
