#include "services/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/console.h"
#include "services/cp866.h"
#include "support/scripted.h"

namespace tg {
namespace {

using test::cells;
using test::row;
using test::ScriptedPlatform;

// A key script: text typed as plain keys, extended keys by name.
struct Keys {
  std::vector<Key> list;
  Keys& operator<<(std::string_view typed) {
    for (unsigned char ch : typed) list.push_back(plain(ch == '\n' ? keys::enter : ch));
    return *this;
  }
  Keys& operator<<(Key k) {
    list.push_back(k);
    return *this;
  }
};

class Editing : public ::testing::Test {
 protected:
  // Edits from (r, c) with the keys given, Enter added; returns the entry.
  std::string edit(const Keys& k, int r = 10, int c = 1) {
    m.screen.set_cursor(r, c);
    for (Key key : k.list) p.press(key);
    p.press(plain(keys::enter));
    return edit_line(m);
  }
  ScriptedPlatform p;
  Machine m{p};
};

constexpr Key ins = keys::ins, del = keys::del, left = keys::left, right = keys::right, home = keys::home,
              end = keys::end, cleft = keys::ctrl_left, cright = keys::ctrl_right, cend = keys::ctrl_end;
constexpr Key bs = plain(keys::backspace), tab = plain(keys::tab), esc = plain(keys::esc);

struct KeyCase {
  const char* what;
  Keys keys;
  std::string entry;
};

// Each key's effect on the entry, made visible where needed by a character typed after
// it, which lands where the key left the cursor and in the mode it left.
TEST_F(Editing, EveryKeyOnTheEntry) {
  const KeyCase cases[] = {
      {"overwrite replaces", Keys() << "abc" << home << "X", "Xbc"},
      {"overwrite extends at the end", Keys() << "ab" << left << "XYZ", "aXYZ"},
      {"insert moves the rest right", Keys() << "abc" << home << ins << "XY", "XYabc"},
      {"Ins twice is overwrite again", Keys() << "abc" << home << ins << ins << "X", "Xbc"},
      {"Backspace", Keys() << "abc" << bs, "ab"},
      {"Backspace inside", Keys() << "abc" << left << bs, "ac"},
      {"Backspace at the start takes the first", Keys() << "abc" << home << bs << "X", "Xc"},
      {"Backspace on nothing", Keys() << bs << bs << "a", "a"},
      {"Backspace keeps insert mode", Keys() << "abc" << ins << left << ins << bs << "X", "aXc"},
      {"Del under the cursor", Keys() << "abc" << home << del << "X", "Xc"},
      {"Del at the end", Keys() << "abc" << del, "abc"},
      {"Del keeps insert mode", Keys() << "abc" << home << ins << del << "X", "Xbc"},
      {"Left", Keys() << "abc" << left << left << "X", "aXc"},
      {"Left at the start", Keys() << "abc" << home << left << "X", "Xbc"},
      {"Right", Keys() << "abc" << home << right << "X", "aXc"},
      {"Right at the end adds a blank", Keys() << "ab" << right << right << "c", "ab  c"},
      {"Home", Keys() << "abc" << home << "X", "Xbc"},
      {"End", Keys() << "abc" << home << end << "d", "abcd"},
      {"Ctrl+Left to the word's start", Keys() << "one two" << cleft << "X", "one Xwo"},
      {"Ctrl+Left over blanks and signs", Keys() << "one, two" << cleft << cleft << "X", "Xne, two"},
      {"Ctrl+Left inside a word", Keys() << "one two" << left << cleft << "X", "one Xwo"},
      {"Ctrl+Left at the start", Keys() << "ab" << home << cleft << "X", "Xb"},
      {"Ctrl+Left: digits are word characters", Keys() << "a1b2 c" << cleft << cleft << "X", "X1b2 c"},
      {"Ctrl+Right to the next word", Keys() << "one two" << home << cright << "X", "one Xwo"},
      {"Ctrl+Right past the last word", Keys() << "one two" << home << cright << cright << "X", "one twoX"},
      {"Ctrl+Right from blanks", Keys() << "a  b" << home << right << cright << "X", "a  X"},
      {"Ctrl+End removes the rest", Keys() << "abcdef" << home << right << right << cend, "ab"},
      {"Esc empties", Keys() << "abc" << esc << "x", "x"},
      {"Tab at the start", Keys() << tab << "x", "        x"},
      {"Tab to the next multiple of 8", Keys() << "abc" << tab << "x", "abc     x"},
      {"Tab from a multiple of 8", Keys() << "12345678" << tab << "x", "12345678        x"},
      {"Tab overwrites", Keys() << "abcdefghij" << home << tab, "        ij"},
      {"Tab in insert mode", Keys() << "ab" << home << right << ins << tab, "a       b"},
  };
  for (const KeyCase& c : cases) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    mm.screen.set_cursor(10, 1);
    for (Key k : c.keys.list) fresh.press(k);
    fresh.press(plain(keys::enter));
    EXPECT_EQ(edit_line(mm), c.entry) << c.what;
    EXPECT_EQ(row(mm.screen, 10), c.entry.substr(0, c.entry.find_last_not_of(' ') + 1)) << c.what;
    EXPECT_EQ(fresh.bells, 0) << c.what;
  }
}

// The keys that end insert mode before they act: after each, a typed character
// overwrites instead of moving the rest right.
TEST_F(Editing, MovingKeysEndInsertMode) {
  const struct {
    const char* what;
    Key key;
    std::string entry;
  } cases[] = {
      {"Left", left, "Xbc"},        {"Right", right, "abX"},    {"Home", home, "Xbc"},
      {"End", end, "abcX"},         {"Ctrl+Left", cleft, "Xbc"}, {"Ctrl+Right", cright, "abcX"},
      {"Ctrl+End", cend, "aX"},
  };
  for (const auto& c : cases) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    // Cursor on "b" in insert mode, then the key, then "X".
    Keys k;
    k << "abc" << home << right << ins << c.key << "X";
    for (Key key : k.list) fresh.press(key);
    fresh.press(plain(keys::enter));
    EXPECT_EQ(edit_line(mm), c.entry) << c.what;
  }
  // Esc too: after it "xy", Home, "z" overwrites.
  EXPECT_EQ(edit(Keys() << "abc" << ins << esc << "xy" << home << "z"), "zy");
}

TEST_F(Editing, KeysWithoutARoleRingAndChangeNothing) {
  Keys k;
  k << "ab" << keys::up << keys::down << keys::pgup << keys::f(1) << keys::ctrl_home << plain(1) << plain(10)
    << plain(127);
  EXPECT_EQ(edit(k), "ab");
  EXPECT_EQ(row(m.screen, 10), "ab");
  EXPECT_EQ(p.bells, 8);
}

TEST_F(Editing, TheEntryHoldsAtMost255Characters) {
  std::string full(255, 'a');
  EXPECT_EQ(edit(Keys() << full << "b"), full);
  EXPECT_EQ(p.bells, 1);

  p.bells = 0;
  // Insert mode refuses too; overwriting inside a full entry is fine.
  EXPECT_EQ(edit(Keys() << full << home << ins << "x" << ins << "y"), "y" + full.substr(1));
  EXPECT_EQ(p.bells, 1);

  p.bells = 0;
  EXPECT_EQ(edit(Keys() << full << right), full);
  EXPECT_EQ(p.bells, 1);

  p.bells = 0;  // a Tab stops at the limit, with one bell
  EXPECT_EQ(edit(Keys() << std::string(250, 'a') << tab), std::string(250, 'a') + "     ");
  EXPECT_EQ(p.bells, 1);
}

TEST_F(Editing, WaitsOnceShowsTheCursorAndLeavesItBehindTheEntry) {
  Keys k;
  k << "abc";
  EXPECT_EQ(edit(k, 5, 26), "abc");
  ASSERT_EQ(p.waits.size(), 1u);
  EXPECT_TRUE(p.waits[0].cursor_shown());
  EXPECT_EQ(p.waits[0].row(), 5);
  EXPECT_EQ(p.waits[0].col(), 26);
  EXPECT_FALSE(m.screen.cursor_shown());
  EXPECT_EQ(m.screen.row(), 5);
  EXPECT_EQ(m.screen.col(), 29);
}

TEST_F(Editing, EnterLeavesTheCursorAtTheEndWhereverItWas) {
  EXPECT_EQ(edit(Keys() << "abcdef" << home << right), "abcdef");
  EXPECT_EQ(m.screen.col(), 7);
}

TEST_F(Editing, CellsBeyondTheEntryAreLeftAsTheyWere) {
  m.screen.set_cursor(17, 26);
  write_chars(m, "OLDANSWER");
  EXPECT_EQ(edit(Keys() << "ab", 17, 26), "ab");
  EXPECT_EQ(cells(m.screen, 17, 26, 9), "abDANSWER");
  // A character removed from the entry leaves a blank in its cell.
  EXPECT_EQ(edit(Keys() << "xyz" << bs << home << del, 17, 26), "y");
  EXPECT_EQ(cells(m.screen, 17, 26, 9), "y  ANSWER");
  EXPECT_EQ(edit(Keys() << "1234" << esc, 17, 26), "");
  EXPECT_EQ(cells(m.screen, 17, 26, 9), "    NSWER");
}

TEST_F(Editing, WrapsPastColumn80) {
  EXPECT_EQ(edit(Keys() << "0123456789", 10, 75), "0123456789");
  EXPECT_EQ(cells(m.screen, 10, 75, 6), "012345");
  EXPECT_EQ(cells(m.screen, 11, 1, 4), "6789");
  // Editing across the row boundary moves the cells back over it.
  EXPECT_EQ(edit(Keys() << "0123456789" << home << del, 12, 75), "123456789");
  EXPECT_EQ(cells(m.screen, 12, 75, 6), "123456");
  EXPECT_EQ(cells(m.screen, 13, 1, 4), "789 ");
}

TEST_F(Editing, AnEntryFillingItsRowLeavesTheCursorBehindColumn80) {
  EXPECT_EQ(edit(Keys() << "abcde", 24, 76), "abcde");
  EXPECT_EQ(m.screen.row(), 24);
  EXPECT_EQ(m.screen.col(), 81);
  EXPECT_EQ(cells(m.screen, 24, 76, 5), "abcde");  // no scroll yet
}

TEST_F(Editing, StartingBehindColumn80) {
  EXPECT_EQ(edit(Keys() << "ab", 10, 81), "ab");
  EXPECT_EQ(cells(m.screen, 11, 1, 2), "ab");
  EXPECT_EQ(edit(Keys(), 12, 81), "");
  EXPECT_EQ(m.screen.row(), 12);
  EXPECT_EQ(m.screen.col(), 81);
}

TEST_F(Editing, AnEntryPastTheBottomScrollsTheWindow) {
  m.screen.set_cursor(1, 1);
  write_chars(m, "top");
  m.screen.set_cursor(2, 1);
  write_chars(m, "second");
  EXPECT_EQ(edit(Keys() << std::string(20, 'x'), 24, 70), std::string(20, 'x'));
  EXPECT_EQ(row(m.screen, 1), "second");
  EXPECT_EQ(cells(m.screen, 23, 70, 11), std::string(11, 'x'));
  EXPECT_EQ(row(m.screen, 24), std::string(9, 'x'));
  EXPECT_EQ(m.screen.row(), 24);
  EXPECT_EQ(m.screen.col(), 10);

  // The longest entry from the last column of the bottom row: five rows, four scrolls.
  EXPECT_EQ(edit(Keys() << std::string(255, 'y'), 24, 80), std::string(255, 'y'));
  EXPECT_EQ(cells(m.screen, 20, 80, 1), "y");
  for (int r = 21; r <= 23; ++r) EXPECT_EQ(row(m.screen, r), std::string(80, 'y'));
  EXPECT_EQ(row(m.screen, 24), std::string(14, 'y'));
}

TEST_F(Editing, CharactersOfCodePage866) {
  std::string typed = cp866("дом Ё№");
  // They are no word characters: Ctrl+Left finds no word and goes to the start.
  EXPECT_EQ(edit(Keys() << typed << cleft << "X"), cp866("Xом Ё№"));
  EXPECT_EQ(row(m.screen, 10), "Xом Ё№");
}

TEST_F(Editing, CtrlCEmptiesTheKeyBufferAndBreaks) {
  for (Key stop : {plain(keys::ctrl_c), keys::ctrl_break}) {
    ScriptedPlatform fresh;
    Machine mm(fresh);
    fresh.type("ab");
    fresh.press(stop);
    fresh.type("more\n");
    EXPECT_THROW(edit_line(mm), BreakRun);
    EXPECT_TRUE(fresh.keys.empty());
    EXPECT_FALSE(mm.screen.cursor_shown());
  }
}

TEST_F(Editing, TheEndOfInputHidesTheCursor) {
  p.type("ab");
  EXPECT_THROW(edit_line(m), EndOfInput);
  EXPECT_FALSE(m.screen.cursor_shown());
}

TEST_F(Editing, CtrlTSwitchesTheSoftKeyLine) {
  std::string legend = cp866(soft_key_legend);
  ASSERT_LE(legend.size(), static_cast<std::size_t>(Screen::cols));
  EXPECT_EQ(legend.find('?'), std::string::npos);  // every character is in code page 866

  EXPECT_EQ(edit(Keys() << "a" << plain(keys::ctrl_t) << "b"), "ab");
  EXPECT_TRUE(m.screen.softkeys());
  EXPECT_EQ(row(m.screen, 25), cp866_to_utf8(legend));
  EXPECT_EQ(p.bells, 0);

  // While it is on, clearing keeps it and rows 25 is no place for the cursor.
  clear_screen(m);
  EXPECT_EQ(row(m.screen, 25), cp866_to_utf8(legend));
  EXPECT_THROW(locate(m, 25, 1), RunError);

  EXPECT_EQ(edit(Keys() << plain(keys::ctrl_t)), "");
  EXPECT_FALSE(m.screen.softkeys());
  EXPECT_EQ(row(m.screen, 25), "");
}

}  // namespace
}  // namespace tg
