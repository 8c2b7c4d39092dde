#include "support/scripted.h"

#include "platform/cell_render.h"
#include "services/cp866.h"

namespace tg::test {

void ScriptedPlatform::type(std::string_view typed) {
  for (unsigned char ch : typed) keys.push_back(plain(ch == '\n' ? keys::enter : ch));
}

std::optional<Key> ScriptedPlatform::poll_key() {
  if (keys.empty()) return std::nullopt;
  Key k = keys.front();
  keys.pop_front();
  return k;
}

std::string row(const Screen& s, int r) { return row_text(s, r); }

std::string cells(const Screen& s, int r, int col, int len) {
  std::string out;
  for (int c = col; c < col + len && c <= Screen::cols; ++c) append_utf8(out, cell_char(s, r, c));
  return out;
}

RunResult run_script(std::string_view typed) {
  RunResult r{0, ScriptedPlatform(typed)};
  r.status = run(r.platform);
  return r;
}

}  // namespace tg::test
