#include "services/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "services/console.h"
#include "services/cp866.h"
#include "support/scripted.h"

namespace tg {
namespace {

using test::cells;
using test::row;
using test::ScriptedPlatform;

class LineInput : public ::testing::Test {
 protected:
  ScriptedPlatform p;
  Machine m{p};
};

TEST_F(LineInput, NumberAnswersThatGive20) {
  for (const char* answer : {"20", "2e1", "2 0", "+20", "20!", "20#", " 20 ", "20%"}) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    fresh.type(std::string(answer) + "\n");
    EXPECT_EQ(input_number(mm, "").value(), 20.0f) << answer;
    EXPECT_EQ(fresh.waits.size(), 1u) << answer;  // accepted at once
  }
}

TEST_F(LineInput, AnEmptyEntryGivesZeroOrTheEmptyText) {
  p.type("\n\n");
  EXPECT_EQ(input_number(m, "").value(), 0.0f);
  EXPECT_EQ(input_text(m, ""), "");
}

TEST_F(LineInput, PromptMarkAndTheCursorAfterwards) {
  m.screen.set_cursor(17, 5);
  p.type("abc\n");
  EXPECT_EQ(input_text(m, "                  -"), "abc");
  EXPECT_EQ(row(m.screen, 17), std::string(22, ' ') + "-? abc");
  ASSERT_EQ(p.waits.size(), 1u);
  EXPECT_EQ(p.waits[0].col(), 26);  // the entry starts behind "? "
  EXPECT_EQ(m.screen.row(), 18);
  EXPECT_EQ(m.screen.col(), 1);

  // An empty prompt writes only the mark, over what stood there.
  m.screen.set_cursor(8, 40);
  write_chars(m, " 100 ");
  m.screen.set_cursor(8, 40);
  p.type("7\n");
  EXPECT_EQ(input_number(m, "").value(), 7.0f);
  EXPECT_EQ(cells(m.screen, 8, 40, 5), "? 70 ");
}

TEST_F(LineInput, TextAnswers) {
  const struct {
    const char* typed;
    const char* text;
  } cases[] = {{"k", "k"}, {"  k  ", "k"}, {"\"k,n\"", "k,n"}, {"\" k \"", " k "}, {"kk", "kk"}};
  for (const auto& c : cases) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    fresh.type(std::string(c.typed) + "\n");
    EXPECT_EQ(input_text(mm, ""), c.text) << c.typed;
  }
}

// A refused entry: its own line end, an empty row, the message (for a fault), "Redo from
// start", and the prompt again at the start of the next row. Nothing is taken from it.
TEST_F(LineInput, RefusedEntriesAreAskedForAgain) {
  const struct {
    const char* kind;
    const char* typed;
    const char* message;  // or none
  } cases[] = {
      {"number", "abc", nullptr},       {"number", "1,2", nullptr},         {"number", "1e40", "Overflow"},
      {"number", "1.5%", "Type mismatch"}, {"text", "k,n", nullptr},       {"text", "\"k\" n", nullptr},
  };
  for (const auto& c : cases) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    mm.screen.set_cursor(5, 10);
    fresh.type(std::string(c.typed) + "\n5\n");
    bool number = std::string(c.kind) == "number";
    if (number) {
      EXPECT_EQ(input_number(mm, "Q").value(), 5.0f) << c.typed;
    } else {
      EXPECT_EQ(input_text(mm, "Q"), "5") << c.typed;
    }
    EXPECT_EQ(row(mm.screen, 5), std::string(9, ' ') + "Q? " + c.typed) << c.typed;
    EXPECT_EQ(row(mm.screen, 6), "") << c.typed;
    int r = 7;
    if (c.message) {
      EXPECT_EQ(row(mm.screen, r++), c.message) << c.typed;
    }
    EXPECT_EQ(row(mm.screen, r++), "Redo from start") << c.typed;
    EXPECT_EQ(row(mm.screen, r), "Q? 5") << c.typed;
    EXPECT_EQ(mm.screen.row(), r + 1) << c.typed;
    EXPECT_EQ(fresh.waits.size(), 2u) << c.typed;  // one wait for each entry
  }
}

TEST_F(LineInput, RefusalsAtTheBottomScroll) {
  m.screen.set_cursor(24, 1);
  p.type("x\nx\n3\n");
  EXPECT_EQ(input_number(m, "").value(), 3.0f);
  const char* rows[] = {"? x", "", "Redo from start", "? x", "", "Redo from start", "? 3", ""};
  for (int r = 17; r <= 24; ++r) EXPECT_EQ(row(m.screen, r), rows[r - 17]) << r;
  EXPECT_EQ(m.screen.row(), 24);
  EXPECT_EQ(m.screen.col(), 1);
}

TEST_F(LineInput, EndsAStatementThatWasGoingToThePrinter) {
  m.to_printer = true;
  p.type("1\n");
  EXPECT_EQ(input_number(m, "").value(), 1.0f);
  EXPECT_FALSE(m.to_printer);
  EXPECT_EQ(row(m.screen, 1), "? 1");
}

TEST_F(LineInput, CtrlCEndsTheLineInputWithNothingTaken) {
  p.type("12\x03" "3\n");
  EXPECT_THROW(input_number(m, ""), BreakRun);
  EXPECT_TRUE(p.keys.empty());
}

// The reader walks the records laid end to end: items separated by commas, the empty
// item behind a final comma, then the next record; past the last item "Out of DATA".
TEST(DataReader, ReadsItemsAcrossRecordsThenRunsOut) {
  ScriptedPlatform p;
  Machine m(p, {"label,  7", "\"a, b\",.5,", "x"});
  EXPECT_EQ(read_data_text(m), "label");
  EXPECT_EQ(read_data_number(m).value(), 7.0f);
  EXPECT_EQ(read_data_text(m), "a, b");
  EXPECT_EQ(read_data_number(m).value(), 0.5f);
  EXPECT_EQ(read_data_text(m), "");  // behind the final comma
  EXPECT_EQ(read_data_text(m), "x");
  try {
    read_data_number(m);
    FAIL() << "an item past the last";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::out_of_data);
  }
}

TEST(DataReader, AnItemOfTheWrongKindEndsTheRun) {
  ScriptedPlatform p;
  Machine m(p, {"abc"});
  try {
    read_data_number(m);
    FAIL() << "a text read as a number";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::type_mismatch);
  }
}

}  // namespace
}  // namespace tg
