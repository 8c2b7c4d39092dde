#include "services/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted.h"

namespace tg {
namespace {

std::string row(const Screen& s, int r) { return test::row(s, r); }

TEST(SoftKeyLine, TheLegendIsCutOrFilledToTheRow) {
  Screen s;
  const std::string wide(Screen::cols, 'w');
  s.softkeys_on(wide + "cut");
  EXPECT_EQ(row(s, Screen::rows), wide);
  s.softkeys_on("short");  // the rest of the row is blanked, not left over
  EXPECT_EQ(row(s, Screen::rows), "short");
  EXPECT_EQ(s.cell(Screen::rows, Screen::cols), ' ');
  EXPECT_EQ(s.row(), 1);  // the cursor does not move
  EXPECT_EQ(s.col(), 1);
}

// Clearing and changes of mode blank everything else but keep the soft-key line, in
// the new mode too: on the graphics screen its cells count as written characters.
TEST(SoftKeyLine, SurvivesClearingAndModeChanges) {
  Screen s;
  s.softkeys_on("legend");
  s.put_cell(1, 1, 'x');
  s.clear();
  EXPECT_EQ(row(s, 1), "");
  EXPECT_EQ(row(s, Screen::rows), "legend");
  s.set_mode(2);
  EXPECT_EQ(row(s, Screen::rows), "legend");
  EXPECT_TRUE(s.written(Screen::rows, 1));
  EXPECT_FALSE(s.written(Screen::rows - 1, 1));
  s.clear();
  EXPECT_TRUE(s.written(Screen::rows, 1));
  s.set_mode(0);
  EXPECT_EQ(row(s, Screen::rows), "legend");
  EXPECT_FALSE(s.written(Screen::rows, 1));
}

TEST(SoftKeyLine, OffBlanksTheRowOnlyWhenItWasOn) {
  Screen s;
  s.put_cell(Screen::rows, 1, 'x');  // row 25 written while the line is off
  s.softkeys_off();
  EXPECT_EQ(row(s, Screen::rows), "x");
  s.softkeys_on("legend");
  s.softkeys_off();
  EXPECT_FALSE(s.softkeys());
  EXPECT_EQ(row(s, Screen::rows), "");
  s.put_cell(Screen::rows, 1, 'y');
  s.clear();  // off: row 25 is blanked with the rest
  s.set_mode(2);
  EXPECT_EQ(row(s, Screen::rows), "");
}

}  // namespace
}  // namespace tg
