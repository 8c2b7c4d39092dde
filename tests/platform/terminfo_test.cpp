#include "platform/terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/shell.h"

namespace tg {
namespace {

TEST(Terminfo, CursorAddressingByTerm) {
  const std::pair<const char*, bool> cases[] = {
      {nullptr, false},  // TERM unset
      {"", false},
      {"dumb", false},
      {"xterm-256color", true},
      {"linux", true},
      {"vt100", true},
      {"toothgn-no-such-terminal", true},  // unknown: taken to be xterm-like
  };
  for (auto [term, addresses] : cases) EXPECT_EQ(addresses_cursor(term), addresses) << (term ? term : "unset");
}

// A terminal whose entry has no cup, read from a terminfo folder of the test's own.
TEST(Terminfo, EntryWithoutCupCannotAddressTheCursor) {
  std::string dir = testing::TempDir() + "toothgn_terminfo_entry";
  std::filesystem::create_directories(dir);
  std::string term = test::terminfo_without_cursor_addressing(dir);
  ASSERT_FALSE(term.empty()) << "tic could not compile the entry";
  const char* saved = std::getenv("TERMINFO");
  std::string keep = saved ? saved : "";
  setenv("TERMINFO", dir.c_str(), 1);
  EXPECT_FALSE(addresses_cursor(term.c_str()));
  EXPECT_TRUE(addresses_cursor("xterm"));  // the system's entries are still read
  if (saved) setenv("TERMINFO", keep.c_str(), 1);
  else unsetenv("TERMINFO");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tg
