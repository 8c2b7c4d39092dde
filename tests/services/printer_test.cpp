#include "services/printer.h"

#include <gtest/gtest.h>

#include "services/console.h"
#include "support/scripted.h"

namespace tg {
namespace {

struct PrinterTest : ::testing::Test {
  test::ScriptedPlatform platform;
  Machine m{platform};
  std::string& paper() { return platform.paper.bytes; }
};

TEST_F(PrinterTest, OpenedOnTheFirstCharacterAndKeptOpen) {
  printer_output(m);
  statement_end(m);
  EXPECT_EQ(platform.paper.opens, 0);
  printer_close(m);
  EXPECT_EQ(platform.paper.closes, 0);  // never opened, nothing to close

  for (int i = 0; i < 3; ++i) {
    printer_output(m);
    text_item(m, "ab", End::line);
  }
  EXPECT_EQ(platform.paper.opens, 1);
  EXPECT_EQ(paper(), "ab\r\nab\r\nab\r\n");
  printer_close(m);
  printer_close(m);
  EXPECT_EQ(platform.paper.closes, 1);
}

TEST_F(PrinterTest, OnlyTheStatementGoesToThePrinter) {
  locate(m, 4, 10);
  printer_output(m);
  text_item(m, "paper", End::none);
  number_item(m, 20_r, End::none);
  statement_end(m);
  text_item(m, "screen", End::none);
  EXPECT_EQ(paper(), "paper 20 ");
  EXPECT_EQ(test::row(m.screen, 4), "         screen");
  EXPECT_EQ(m.printer_col, 9);
}

TEST_F(PrinterTest, RawBytesAndTheirColumn) {
  printer_output(m);
  write_chars(m, "\x88\xe1xy\b\rz");  // code page 866 bytes, backspace, carriage return
  EXPECT_EQ(paper(), "\x88\xe1xy\b\rz");
  EXPECT_EQ(m.printer_col, 1);
  write_chars(m, "\b\b\n");  // not below 0; a line feed leaves the column
  EXPECT_EQ(m.printer_col, 0);
}

TEST_F(PrinterTest, LinesWrapAfterEightyCharacters) {
  printer_output(m);
  text_item(m, std::string(85, 'a'), End::line);
  EXPECT_EQ(paper(), std::string(80, 'a') + "\r\n" + "aaaaa\r\n");

  paper().clear();
  printer_output(m);
  text_item(m, std::string(80, 'b'), End::line);  // the wrap comes first, then the line end
  EXPECT_EQ(paper(), std::string(80, 'b') + "\r\n\r\n");
}

TEST_F(PrinterTest, FitRuleUsesThePrintersColumn) {
  locate(m, 1, 1);  // the screen's line is empty
  printer_output(m);
  text_item(m, std::string(75, 'c'), End::none);
  number_item(m, 1234567_r, End::line);  // 9 characters, 5 left
  EXPECT_EQ(paper(), std::string(75, 'c') + "\r\n 1234567 \r\n");

  paper().clear();
  locate(m, 1, 75);  // a full screen line does not move a printer item
  printer_output(m);
  number_item(m, 1234567_r, End::line);
  EXPECT_EQ(paper(), " 1234567 \r\n");
}

TEST_F(PrinterTest, FailuresNameThePrintingStatement) {
  const Err failures[] = {Err::device_unavailable, Err::device_timeout, Err::out_of_paper,
                          Err::device_fault, Err::permission_denied, Err::device_io_error};
  for (Err e : failures) {
    for (bool at_open : {true, false}) {
      test::ScriptedPlatform p;
      Machine mm{p};
      (at_open ? p.paper.open_error : p.paper.write_error) = e;
      printer_output(mm);
      const Here here = Here::current();
      try {
        text_item(mm, "x", End::line, here);
        ADD_FAILURE() << "no error";
      } catch (const RunError& err) {
        EXPECT_EQ(err.code, e);
        EXPECT_EQ(err.where, Address::of(here));
      }
    }
  }
}

}  // namespace
}  // namespace tg
