// The line editor fed random keys: the entry never exceeds 255 characters, the cursor
// stays on the screen, and the run ends only through Enter, Break or the end of keys.
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "services/line_editor.h"
#include "services/platform.h"

namespace {

class KeyScript : public tg::Platform {
 public:
  tg::Screen* screen = nullptr;
  std::deque<tg::Key> keys;
  void check(const tg::Screen& s) {
    if (s.row() < 1 || s.row() > tg::Screen::rows || s.col() < 1 || s.col() > tg::Screen::cols + 1)
      std::abort();
  }
  void waiting(const tg::Screen& s) override { check(s); }
  void update(const tg::Screen& s) override { check(s); }
  std::optional<tg::Key> poll_key() override {
    if (screen) check(*screen);
    if (keys.empty()) return std::nullopt;
    tg::Key k = keys.front();
    keys.pop_front();
    return k;
  }
  void wait_for_key() override {
    if (keys.empty()) throw tg::EndOfInput{};
  }
  void bell() override {}
  void ending(const tg::Screen&) override {}
  void write_stdout(std::string_view) override {}
  tg::PrinterDevice& printer() override { std::abort(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyScript p;
  // Two bytes a key: a plain character, or (first byte 0) an extended key's scan code.
  for (std::size_t i = 0; i + 1 < size; i += 2) p.keys.push_back(tg::Key{data[i], data[i] ? std::uint8_t(0) : data[i + 1]});
  p.keys.push_back(tg::plain(tg::keys::enter));
  tg::Machine m(p);
  p.screen = &m.screen;
  m.screen.set_cursor(1 + size % 24, 1 + size % 80);
  try {
    std::string entry = tg::edit_line(m);
    if (entry.size() > tg::max_entry) std::abort();
  } catch (const tg::BreakRun&) {
  } catch (const tg::EndOfInput&) {
  }
  p.check(m.screen);
  return 0;
}
