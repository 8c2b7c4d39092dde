#include "platform/terminal_probe.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

TEST(TerminalProbe, AnswersAreTakenOutAndTheKeysStay) {
  Answers a;
  std::string in = "k\x1b[6;20;10t\x1b[D\x1b[?62;4;22cn";
  take_answers(in, a);
  EXPECT_EQ(in, "k\x1b[Dn");
  EXPECT_TRUE(a.attributes);
  EXPECT_TRUE(a.sixel);
  EXPECT_EQ(a.cell_w, 10);
  EXPECT_EQ(a.cell_h, 20);
}

TEST(TerminalProbe, SixelOnlyWhenListed) {
  for (auto [reply, sixel] : {std::pair{"\x1b[?1;2c", false}, std::pair{"\x1b[?64;1;2;14;4c", true},
                              std::pair{"\x1b[?6c", false}, std::pair{"\x1b[?62;44;22c", false}}) {
    Answers a;
    std::string in = reply;
    take_answers(in, a);
    EXPECT_TRUE(a.attributes) << reply + 1;
    EXPECT_EQ(a.sixel, sixel) << reply + 1;
    EXPECT_EQ(in, "");
  }
}

TEST(TerminalProbe, AnAnswerCutShortWaitsForTheRest) {
  Answers a;
  std::string in = "x\x1b[?62;4";
  take_answers(in, a);
  EXPECT_EQ(in, "x\x1b[?62;4");
  EXPECT_FALSE(a.attributes);
  in += ";22c";
  take_answers(in, a);
  EXPECT_EQ(in, "x");
  EXPECT_TRUE(a.sixel);
}

TEST(TerminalProbe, QueriesEndWithTheDeviceAttributes) {
  EXPECT_EQ(probe_queries(true), "\x1b[16t\x1b[c");
  EXPECT_EQ(probe_queries(false), "\x1b[c");
}

TEST(TerminalProbe, ChoiceOfGraphics) {
  Answers sixel;
  sixel.sixel = true;
  Answers none;
  struct Case {
    GraphicsEnv env;
    const Answers& answers;
    Graphics want;
  } cases[] = {
      {{nullptr, "xterm-256color"}, none, Graphics::text},
      {{nullptr, "xterm-256color"}, sixel, Graphics::sixel},
      {{nullptr, "xterm-kitty"}, none, Graphics::kitty},
      {{nullptr, "xterm-256color", "3"}, none, Graphics::kitty},                 // KITTY_WINDOW_ID
      {{nullptr, "tmux-256color", "3", "socket,1,0"}, none, Graphics::text},  // tmux in between
      {{nullptr, "screen", "3"}, none, Graphics::text},
      {{nullptr, "xterm-kitty", nullptr, nullptr, "123.pts-0"}, none, Graphics::text},  // GNU screen
      {{nullptr, "tmux-256color", nullptr, "socket,1,0"}, sixel, Graphics::sixel},
      {{"text", "xterm-kitty"}, sixel, Graphics::text},
      {{"sixel", "linux"}, none, Graphics::sixel},
      {{"kitty", "xterm"}, none, Graphics::kitty},
      {{"pixels", "xterm"}, sixel, Graphics::sixel},  // not a value: the detection decides
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_graphics(c.env, c.answers), c.want)
        << (c.env.setting ? c.env.setting : "-") << " " << (c.env.term ? c.env.term : "-");
}

}  // namespace
}  // namespace tg
