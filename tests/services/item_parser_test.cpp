#include "services/item_parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace tg {
namespace {

struct TextCase {
  std::string line;
  std::string text;
  std::size_t end;
  bool ok;
};

TEST(ParseText, CasesOfOneItem) {
  const TextCase cases[] = {
      {"k", "k", 1, true},
      {"   k   ", "k", 7, true},
      {"\t\nk", "k", 3, true},
      {"", "", 0, true},
      {"k,n", "k", 1, true},                   // the comma ends the item
      {"a b  ,c", "a b", 5, true},             // only trailing blanks go
      {"\"k,n\"", "k,n", 5, true},             // quoted: taken unchanged
      {"\"  k \"  ", "  k ", 8, true},         // blanks behind the closing mark skipped
      {"\"k,n\"  ,x", "k,n", 7, true},
      {"\"open, to the end", "open, to the end", 17, true},
      {"\"k\"x", "k", 3, false},               // something behind the quoted text
      {"ab\"c", "ab\"c", 4, true},             // a mark inside is an ordinary character
  };
  for (const TextCase& c : cases) {
    Item<std::string> item = parse_text(c.line);
    EXPECT_EQ(item.value, c.text) << c.line;
    EXPECT_EQ(item.end, c.end) << c.line;
    EXPECT_EQ(item.ok, c.ok) << c.line;
    EXPECT_EQ(item.fault, Err::none) << c.line;
  }
}

TEST(ParseText, FromAPositionInsideALine) {
  std::string line = " Label   m=, 20";
  Item<std::string> item = parse_text(line, 0);
  EXPECT_EQ(item.value, "Label   m=");
  EXPECT_EQ(item.end, 11u);
}

struct NumberCase {
  std::string line;
  float value;
};

TEST(ParseNumber, AcceptedForms) {
  const NumberCase cases[] = {
      {"20", 20}, {"2e1", 20}, {"2 0", 20}, {"+20", 20}, {"20!", 20}, {"20#", 20},
      {"20%", 20}, {"20&", 20}, {"2E+1", 20}, {"200e-1", 20}, {"2d1", 20}, {"2D1", 20},
      {"", 0}, {"   ", 0}, {"-", 0}, {".", 0}, {"+.", 0}, {"E5", 0},  // no digits give 0
      {"1e", 1}, {"1e-", 1}, {" 1", 1}, {".25", 0.25f}, {"-.5", -0.5f}, {"2.", 2},
      {" - 2 . 5 e 1 ", -25}, {"\t1\r\n2", 12}, {"0.416", 0.416f}, {"1 2 ", 12},
      {"-32768%", -32768}, {"32767%", 32767}, {"2147483647&", 2147483648.0f}, {"-2147483648&", -2147483648.0f},
      {"000000000000000000000000001", 1},           // leading zeros are not significant
      {"0.000000000000000000000000000001", 1e-30f},  // nor are those behind the point
      {"1000000000000000000000000000000", 1e30f},    // digits past the 18th still scale
      {"123456789012345678901234567890e-20", 1234567890.12345678f},
      {"3.4028235e38", FLT_MAX}, {"-3.4028235E+38", -FLT_MAX},
      {"1e-45", 1.4e-45f},                           // subnormal, silently
      {"1e-50", 0}, {"1e-400", 0}, {"1e-99999999999", 0},  // underflow is no fault
  };
  for (const NumberCase& c : cases) {
    Item<Real> item = parse_number(c.line);
    EXPECT_TRUE(item.ok) << c.line;
    EXPECT_EQ(item.fault, Err::none) << c.line;
    EXPECT_EQ(item.end, c.line.size()) << c.line;
    EXPECT_EQ(item.value.value(), c.value) << c.line;
  }
}

// The decimal goes to extended, then double, then single. 1 + 2^-24 is the midpoint
// between 1 and the next single; a decimal just above it (by less than half a double's
// step) becomes that midpoint as a double and then 1 by ties to even, where a direct
// conversion to single would give the next single up.
TEST(ParseNumber, RoundsThroughDoubleToSingle) {
  EXPECT_EQ(parse_number("1.0000000596046448").value.value(), 1.0f);
  EXPECT_EQ(parse_number("1.0000000596046451").value.value(), 1.00000012f);  // beyond half a double step
  EXPECT_EQ(parse_number("0.1").value.value(), 0.1f);
  EXPECT_EQ(parse_number("0.1000000000000000055511151231257827").value.value(), 0.1f);
  EXPECT_EQ(parse_number("16777217").value.value(), 16777216.0f);   // tie to even
  EXPECT_EQ(parse_number("16777219").value.value(), 16777220.0f);   // tie to even, upward
}

struct RefusedCase {
  std::string line;
  Err fault;
};

TEST(ParseNumber, Refused) {
  const RefusedCase cases[] = {
      {"abc", Err::none}, {"1.2.3", Err::none}, {"20!!", Err::none}, {"--1", Err::none},
      {"20 x", Err::none}, {"1e5e5", Err::none}, {"&H10", Err::none}, {"1+2", Err::none},
      {"1e40", Err::overflow}, {"-1e40", Err::overflow}, {"3.4028236e38", Err::overflow},
      {"1e309", Err::overflow},    // beyond double
      {"1e5000", Err::overflow},   // beyond extended
      {"1e99999999999999", Err::overflow}, {"1e40!", Err::overflow}, {"1e40#", Err::overflow},
      {"1.5%", Err::type_mismatch}, {"1e2%", Err::type_mismatch}, {"32768%", Err::type_mismatch},
      {"-32769%", Err::type_mismatch}, {"2147483648&", Err::type_mismatch}, {"1.0&", Err::type_mismatch},
      {"1e40%", Err::type_mismatch},
  };
  for (const RefusedCase& c : cases) {
    Item<Real> item = parse_number(c.line);
    EXPECT_FALSE(item.ok) << c.line;
    EXPECT_EQ(item.fault, c.fault) << c.line;
  }
}

TEST(ParseNumber, StopsAtTheCommaBehindIt) {
  Item<Real> item = parse_number("1,2");
  EXPECT_TRUE(item.ok);
  EXPECT_EQ(item.end, 1u);
  EXPECT_EQ(item.value.value(), 1.0f);

  std::string line = "label, 1 ,.25";
  item = parse_number(line, 6);
  EXPECT_TRUE(item.ok);
  EXPECT_EQ(item.end, 9u);
  EXPECT_EQ(item.value.value(), 1.0f);
  item = parse_number(line, 10);
  EXPECT_EQ(item.end, line.size());
  EXPECT_EQ(item.value.value(), 0.25f);
}

}  // namespace
}  // namespace tg
