#include "services/line_editor.h"

#include <algorithm>
#include <array>

#include "services/console.h"
#include "services/cp866.h"
#include "services/run_error.h"

namespace tg {

namespace {

struct Cell {
  int row, col;
};

// Where the entry stands on the screen. It starts at the cursor and runs on over rows
// of 80 columns; a row wanted below the bottom of the text window is made by scrolling
// the window, which moves the rows already used up by one.
class Place {
 public:
  explicit Place(const Screen& s) : base_(static_cast<std::size_t>(s.col() - 1)) { rows_[0] = s.row(); }

  // The cell of entry position p.
  Cell cell(Screen& s, std::size_t p) {
    std::size_t off = base_ + p;
    return {row(s, off / Screen::cols), static_cast<int>(off % Screen::cols) + 1};
  }

  // The cursor at entry position p of an entry of length len. At the end of an entry
  // that fills its last row it stands behind column 80, as after any written text.
  Cell cursor(Screen& s, std::size_t p, std::size_t len) {
    std::size_t off = base_ + p;
    if (p == len && off > 0 && off % Screen::cols == 0) return {row(s, off / Screen::cols - 1), Screen::cols + 1};
    return cell(s, p);
  }

 private:
  int row(Screen& s, std::size_t k) {
    for (; made_ <= k; ++made_) {
      int above = rows_[made_ - 1];
      if (above < Screen::window_rows) {
        rows_[made_] = above + 1;
        continue;
      }
      s.scroll_window();
      for (std::size_t j = 0; j < made_; ++j)
        if (rows_[j] <= Screen::window_rows) --rows_[j];
      rows_[made_] = Screen::window_rows;
    }
    return rows_[k];
  }

  std::size_t base_;  // columns in use before the entry on its first row (0 to 80)
  std::array<int, (Screen::cols + max_entry) / Screen::cols + 1> rows_{};
  std::size_t made_ = 1;  // rows of the entry placed so far
};

bool word_char(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void toggle_soft_keys(Machine& m) {
  if (m.screen.softkeys())
    soft_keys_off(m);
  else
    m.screen.softkeys_on(cp866(soft_key_legend));
}

// The cursor is shown while a line is edited, and hidden again however the edit ends.
struct CursorShown {
  explicit CursorShown(Screen& s) : screen(s) { screen.show_cursor(true); }
  ~CursorShown() { screen.show_cursor(false); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;
  Screen& screen;
};

class Editor {
 public:
  explicit Editor(Machine& m) : m_(m), place_(m.screen) {}

  std::string run() {
    CursorShown shown(m_.screen);
    m_.platform.waiting(m_.screen);
    for (;;) {
      std::optional<Key> k = key_poll(m_);
      if (!k) {
        m_.platform.update(m_.screen);
        m_.platform.wait_for_key();
        continue;
      }
      std::string before = entry_;
      bool done = act(*k);
      show(before);
      if (done) return entry_;
    }
  }

 private:
  // One key; true for Enter.
  bool act(Key k) {
    if (k.ch == 0) {
      extended_key(k);
      return false;
    }
    switch (k.ch) {
      case keys::enter: insert_ = false; cur_ = entry_.size(); return true;
      case keys::backspace: backspace(); break;
      case keys::tab: tab(); break;
      case keys::esc: insert_ = false; entry_.clear(); cur_ = 0; break;
      case keys::ctrl_c: stop(); break;
      case keys::ctrl_t: toggle_soft_keys(m_); break;
      default:
        if (k.ch >= first_printable && k.ch != keys::rubout)
          type(k.ch);
        else
          m_.platform.bell();
    }
    return false;
  }

  void extended_key(Key k) {
    if (k == keys::ctrl_break) stop();
    if (k == keys::ins) {
      insert_ = !insert_;
      return;
    }
    if (k == keys::del) {
      if (cur_ < entry_.size()) entry_.erase(cur_, 1);
      return;
    }
    if (k == keys::left || k == keys::right || k == keys::home || k == keys::end || k == keys::ctrl_left ||
        k == keys::ctrl_right || k == keys::ctrl_end) {
      insert_ = false;
      move(k);
      return;
    }
    m_.platform.bell();
  }

  void move(Key k) {
    const std::size_t len = entry_.size();
    if (k == keys::left) {
      if (cur_ > 0) --cur_;
    } else if (k == keys::right) {
      if (cur_ < len)
        ++cur_;
      else
        type(' ');
    } else if (k == keys::home) {
      cur_ = 0;
    } else if (k == keys::end) {
      cur_ = len;
    } else if (k == keys::ctrl_left) {
      while (cur_ > 0 && !word_char(at(cur_ - 1))) --cur_;
      while (cur_ > 0 && word_char(at(cur_ - 1))) --cur_;
    } else if (k == keys::ctrl_right) {
      while (cur_ < len && word_char(at(cur_))) ++cur_;
      while (cur_ < len && !word_char(at(cur_))) ++cur_;
    } else if (k == keys::ctrl_end) {
      entry_.erase(cur_);
    }
  }

  // A character at the cursor; false when the entry is full (with the bell).
  bool type(std::uint8_t ch) {
    if (!insert_ && cur_ < entry_.size()) {
      entry_[cur_++] = static_cast<char>(ch);
      return true;
    }
    if (entry_.size() >= max_entry) {
      m_.platform.bell();
      return false;
    }
    entry_.insert(cur_++, 1, static_cast<char>(ch));
    return true;
  }

  void backspace() {
    if (entry_.empty()) return;
    if (cur_ > 0) --cur_;
    entry_.erase(cur_, 1);
  }

  // Blanks up to the next entry position that is a multiple of the tab width.
  void tab() {
    do {
      if (!type(' ')) return;
    } while (cur_ % tab_width != 0);
  }

  [[noreturn]] void stop() {
    while (key_poll(m_)) {
    }
    throw BreakRun{};
  }

  std::uint8_t at(std::size_t p) const { return static_cast<std::uint8_t>(entry_[p]); }

  // Write the cells that differ from what the entry showed before, then the cursor.
  void show(const std::string& before) {
    Screen& s = m_.screen;
    std::size_t n = std::max(before.size(), entry_.size());
    for (std::size_t p = 0; p < n; ++p) {
      bool now = p < entry_.size(), was = p < before.size();
      if (now && was && entry_[p] == before[p]) continue;
      Cell c = place_.cell(s, p);
      s.put_cell(c.row, c.col, now ? at(p) : ' ');
    }
    Cell c = place_.cursor(s, cur_, entry_.size());
    s.set_cursor(c.row, c.col);
  }

  Machine& m_;
  Place place_;
  std::string entry_;
  std::size_t cur_ = 0;
  bool insert_ = false;
};

}  // namespace

std::string edit_line(Machine& m) { return Editor(m).run(); }

}  // namespace tg
