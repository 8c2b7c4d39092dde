#include "services/formatted_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "services/printer.h"
#include "support/scripted.h"

namespace tg {
namespace {

Real below(float f) { return Real::exact(std::nextafter(f, -INFINITY)); }
Real above(float f) { return Real::exact(std::nextafter(f, INFINITY)); }

TEST(Mask, Fields) {
  const std::pair<Real, const char*> cases[] = {
      {12.34_r, "   12.3"},
      {-12.34_r, "  -12.3"},
      {0.25_r, "    0.3"},
      {0.05_r, "    0.1"},  // the single is slightly above 0.05
      {2.35_r, "    2.3"},  // the single is slightly below 2.35
      {0_r, "    0.0"},
      {Real::exact(-0.0f), "    0.0"},
      {-0.04_r, "   -0.0"},  // the sign comes from the value before rounding
      {0.04_r, "    0.0"},
      {1234.56_r, " 1234.6"},
      {123456.7_r, "%123456.7"},
      {99999.96_r, "%100000.0"},
      {-9999.96_r, "%-10000.0"},
      {1234567890_r, "% 1234.6E+06"},
      {9.96_r, "   10.0"},   // a carry adds a whole digit
      {0.96_r, "    1.0"},   // and makes one where there was none
      {-0.96_r, "   -1.0"},
      {5_r, "    5.0"},
      {-5_r, "   -5.0"},
      {100_r, "  100.0"},
      {0.0001_r, "    0.0"},
      {1e-30_r, "    0.0"},
      {-1e-30_r, "   -0.0"},
      {-19.0059_r, "  -19.0"},
      {47.0583_r, "   47.1"},
      {-61.0124_r, "  -61.0"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(mask_text(v), text) << v.value();
}

TEST(Mask, BoundariesOfTheField) {
  // 99999.95 and -9999.95 are the first values that need a sixth place.
  const std::pair<Real, const char*> cases[] = {
      {99999.95_r, "%100000.0"},  // the single is 99999.953125
      {below(99999.95f), "99999.9"},
      {99999.94_r, "99999.9"},
      {-99999.94_r, "%-99999.9"},
      {-9999.95_r, "%-10000.0"},  // the single is -9999.9501953125
      {above(-9999.95f), "-9999.9"},
      {-9999.94_r, "-9999.9"},
      {9999.95_r, "10000.0"},
      {-999.95_r, "-1000.0"},
      {-999.94_r, " -999.9"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(mask_text(v), text) << v.value();
}

TEST(Mask, WideAndExponentForms) {
  // The "%" field widens by up to four places; beyond that it takes the exponent form,
  // with the sign place, four digits before the point and five significant digits.
  const std::pair<Real, const char*> cases[] = {
      {123456789_r, "%123456792.0"},  // nine whole digits, the single's own digits
      {-12345678_r, "%-12345678.0"},
      {-123456789_r, "%-1234.6E+05"},  // the minus makes the tenth place
      {Real::exact(9999949824.0f), "% 9999.9E+06"},
      {Real::exact(9999950848.0f), "% 1000.0E+07"},  // five digits round up through the nines
      {3.4028235e38_r, "% 3402.8E+35"},
      {-3.4028235e38_r, "%-3402.8E+35"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(mask_text(v), text) << v.value();
}

struct FormattedNumberTest : ::testing::Test {
  test::ScriptedPlatform platform;
  Machine m{platform};
  std::string row(int r) { return test::row(m.screen, r); }
};

TEST_F(FormattedNumberTest, NoFitRuleAndNoTrailingBlank) {
  locate(m, 2, 77);
  formatted_number(m, 12.34_r, End::none);  // 7 characters, 4 left: it wraps, not moves
  EXPECT_EQ(test::cells(m.screen, 2, 77, 4), "   1");
  EXPECT_EQ(row(3), "2.3");
  EXPECT_EQ(m.screen.row(), 3);
  EXPECT_EQ(m.screen.col(), 4);
}

TEST_F(FormattedNumberTest, EndsTheStatementWithOrWithoutALineEnd) {
  locate(m, 5, 1);
  formatted_number(m, -0.04_r, End::line);
  EXPECT_EQ(row(5), "   -0.0");
  EXPECT_EQ(m.screen.row(), 6);
  EXPECT_EQ(m.screen.col(), 1);

  printer_output(m);
  formatted_number(m, 1.5_r, End::none);
  EXPECT_FALSE(m.to_printer);  // the next item goes to the screen again
  text_item(m, "x", End::none);
  EXPECT_EQ(platform.paper.bytes, "    1.5");
  EXPECT_EQ(row(6), "x");
}

TEST_F(FormattedNumberTest, PrinterGetsTheSameCharactersAndALineEnd) {
  printer_output(m);
  formatted_number(m, 123456.7_r, End::line);
  EXPECT_EQ(platform.paper.bytes, "%123456.7\r\n");
  EXPECT_EQ(m.printer_col, 0);
}

}  // namespace
}  // namespace tg
