#include "platform/terminfo.h"

#include <string_view>
#include <unistd.h>

// Last: it defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace tg {

bool addresses_cursor(const char* term) {
  if (!term || !*term || std::string_view(term) == "dumb") return false;
  int found = 0;
  // The entry only: with a status to return, setupterm prints nothing.
  if (setupterm(term, STDOUT_FILENO, &found) != OK) return true;
  char cup_name[] = "cup";
  const char* cup = tigetstr(cup_name);
  bool addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  return addresses;
}

}  // namespace tg
