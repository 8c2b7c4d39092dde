#include "listings/print_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "listings/screen_lists.h"
#include "support/scripted.h"

namespace tg {
namespace {

// The paper split into its lines; every line must end with CR LF.
std::vector<std::string> paper_lines(const std::string& paper) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < paper.size()) {
    std::size_t end = paper.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unended line: " << paper.substr(at);
      break;
    }
    EXPECT_EQ(paper.substr(at, end - at).find_first_of("\r\n"), std::string::npos);
    lines.push_back(paper.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A run's state after the involutes, with lists of 10, 10 and 11 lines.
State finished_state() {
  State s;
  for (int i = 1; i <= 21; i += 2) {
    s.Xpk[i] = Real(-(Ext(i) * 0.75_r + 2));
    s.Ypk[i] = Real(-(Ext(i) * 2));
    s.Xpr[i] = Real(Ext(i) - 20);
    s.Ypr[i] = Real(Ext(i) * 1.5_r - 6);
  }
  for (int i = 1; i <= 12; ++i) {  // index 12 must not be printed
    s.Xev[i] = Real(Ext(i) * 9.5_r - 70);
    s.Yev[i] = Real(Ext(i) + 46);
    s.Xlv[i] = Real(Ext(i) * 3.25_r - 43);
    s.Ylv[i] = Real(Ext(i) * 4 + 5);
  }
  s.Npk = 20_r;
  s.Npr = 22_r;
  s.Xmin = 3.5_r;  // not printed
  s.vstart = -1.0267633_r;
  s.vend = 0.8581922_r;
  s.vstep = 0.18849555_r;
  s.z = 10_r;
  s.m = 20_r;
  s.x = 0.416_r;
  return s;
}

struct PrintReportTest : ::testing::Test {
  test::ScriptedPlatform platform{"k"};
  Machine m{platform};
};

TEST_F(PrintReportTest, TheWholeReport) {
  State s = finished_state();
  print_report(s, m);
  const std::vector<std::string> lines = paper_lines(platform.paper.bytes);
  ASSERT_EQ(lines.size(), 48u);
  const std::pair<std::size_t, const char*> expected[] = {
      {0, " Co-ordinates points of the transitional curve:"},
      {1, " Xpk( 1 )=    2.8     Ypk( 1 )=   -2.0"},
      {10, " Xpk( 19 )=   16.3     Ypk( 19 )=  -38.0"},
      {11, " Co-orinates points of the profile of the tooth:"},
      {12, " Xpr( 1 )=   19.0     Ypr( 1 )=   -4.5"},
      {21, " Xpr( 19 )=    1.0     Ypr( 19 )=   22.5"},
      {22, " Co-ordinates points of the shorten evolvent:"},
      {23, " Xev( 1 )=  -60.5    Yev( 1 )=   47.0"},
      {33, " Xev( 11 )=   34.5    Yev( 11 )=   57.0"},
      {34, " Co-ordinates points of the lengthen evolvent:"},
      {35, " Xlv( 1 )=  -39.8    Ylv( 1 )=    9.0"},
      {45, " Xlv( 11 )=   -7.3    Ylv( 11 )=   49.0"},
      {46, "  \x88\xe1\xe5\xae\xa4\xad\xeb\xa5 \xa4\xa0\xad\xad\xeb\xa5:"},
      {47, "  Z = 10   M = 20  X = .416  BETA = 0  DELY= 0 "},
  };
  for (auto [i, text] : expected) EXPECT_EQ(lines[i], text) << i;
  EXPECT_EQ(platform.paper.bytes.find('\f'), std::string::npos);
  EXPECT_FALSE(m.to_printer);
  EXPECT_EQ(test::row(m.screen, 1), "");  // nothing on the screen
}

TEST_F(PrintReportTest, PointListsMatchTheScreenLineForLine) {
  State s = finished_state();
  print_report(s, m);
  show_point_lists(s, m);
  const std::vector<std::string> lines = paper_lines(platform.paper.bytes);
  ASSERT_GE(lines.size(), 22u);
  const Screen& screen = platform.waits.at(0);
  for (int r = 2; r <= 11; ++r) EXPECT_EQ(lines[r - 1], test::row(screen, r)) << r;
  for (int r = 13; r <= 22; ++r) EXPECT_EQ(lines[r - 1], test::row(screen, r)) << r;
}

TEST_F(PrintReportTest, InvoluteLinesFollowTheParameterSequence) {
  // From 0 to 1 by 0.1 the single sum after ten steps lies above 1: ten passes.
  State s = finished_state();
  s.vstart = 0_r;
  s.vend = 1_r;
  s.vstep = 0.1_r;
  s.Npk = 21_r;  // index 21 is not printed either
  s.Xpk[21] = 777_r;
  print_report(s, m);
  const std::vector<std::string> lines = paper_lines(platform.paper.bytes);
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[10], " Xpk( 19 )=   16.3     Ypk( 19 )=  -38.0");
  EXPECT_EQ(lines[11], " Co-orinates points of the profile of the tooth:");
  EXPECT_EQ(lines[32], " Xev( 10 )=   25.0    Yev( 10 )=   56.0");
  EXPECT_EQ(lines[33], " Co-ordinates points of the lengthen evolvent:");
  EXPECT_EQ(lines[43], " Xlv( 10 )=  -10.5    Ylv( 10 )=   45.0");
  EXPECT_EQ(platform.paper.bytes.find("777"), std::string::npos);
}

TEST_F(PrintReportTest, ProfileHeadingAfterAShortList) {
  State s = finished_state();
  s.Npk = 3_r;
  s.Npr = 1_r;
  print_report(s, m);
  const std::vector<std::string> lines = paper_lines(platform.paper.bytes);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2], " Xpk( 3 )=    4.3     Ypk( 3 )=   -6.0");
  EXPECT_EQ(lines[3], " Co-orinates points of the profile of the tooth:");
  EXPECT_EQ(lines[4], " Xpr( 1 )=   19.0     Ypr( 1 )=   -4.5");
  EXPECT_EQ(lines[5], " Co-ordinates points of the shorten evolvent:");
}

TEST_F(PrintReportTest, DataLineOfAHelicalGear) {
  State s = finished_state();
  s.m = 20.70552_r;  // 20 / cos 15 degrees
  s.beta = 0.2617994_r;
  s.dely = -0.1_r;
  print_report(s, m);
  const std::vector<std::string> lines = paper_lines(platform.paper.bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "  Z = 10   M = 20.70552  X = .416  BETA = .2617994  DELY=-.1 ");
}

TEST(PrintReportFailure, OutOfPaperEndsTheReportWhereItStands) {
  test::ScriptedPlatform platform;
  platform.paper.room = 100;  // then the paper runs out
  Machine m{platform};
  State s = finished_state();
  try {
    print_report(s, m);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::out_of_paper);
  }
  EXPECT_EQ(platform.paper.bytes,
            std::string(" Co-ordinates points of the transitional curve:\r\n"
                        " Xpk( 1 )=    2.8     Ypk( 1 )=   -2.0\r\n"
                        " Xpk( 3 )=    4.3  ")
                .substr(0, 100));
}

// The report of the built-in table, as printed once.
std::string golden_report() {
  std::ifstream in(TOOTHGN_SOURCE_DIR "/tests/listings/builtin_report.prn", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BuiltinReport, AnsweringOnePrintsTheGoldenReport) {
  test::RunResult r = test::run_script("n\nkkk1\n");
  const std::string golden = golden_report();
  ASSERT_EQ(golden.size(), 1949u);
  EXPECT_EQ(r.platform.paper.bytes, golden);
  EXPECT_EQ(r.platform.paper.closes, 1);
  EXPECT_NE(r.platform.out.find("STOP in module TOOTHGN  at address "), std::string::npos);
}

TEST(PrintQuestion, OnlyTheAnswerOnePrints) {
  const std::pair<const char*, bool> cases[] = {
      {"0\n", false},   {"2\n", false},   {"-1\n", false}, {"0.5\n", false},
      {".5\n", false},  {"\n", false},    {"1\n", true},   {"1.0\n", true},
      {"1E0\n", true},  {"+1\n", true},   {"abc\n1\n", true},  // refused, then asked again
  };
  for (auto [typed, prints] : cases) {
    test::ScriptedPlatform platform{typed};
    Machine m{platform};
    State s = finished_state();
    print_question(s, m);
    EXPECT_EQ(s.iprint == 1, prints) << typed;
    EXPECT_EQ(platform.paper.opens, prints ? 1 : 0) << typed;
    EXPECT_EQ(platform.paper.bytes.empty(), !prints) << typed;
  }
}

TEST(PrintQuestion, AskedOnTheLastRowAndScrolledByTheAnswer) {
  test::ScriptedPlatform platform{"0\n"};
  Machine m{platform};
  State s = finished_state();
  print_question(s, m);
  ASSERT_FALSE(platform.waits.empty());
  EXPECT_EQ(test::row(platform.waits.at(0), 24),
            " Для вывода на печать введите 1, иначе 0 -?");
  EXPECT_EQ(test::cells(platform.waits.at(0), 24, 43, 2), "? ");
  EXPECT_EQ(test::row(m.screen, 23), " Для вывода на печать введите 1, иначе 0 -? 0");
  EXPECT_EQ(test::row(m.screen, 24), "");
  EXPECT_EQ(m.screen.row(), 24);
}

}  // namespace
}  // namespace tg
