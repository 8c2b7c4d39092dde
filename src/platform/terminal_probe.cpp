#include "platform/terminal_probe.h"

#include <string_view>
#include <vector>

#include "platform/cell_render.h"
#include "platform/escapes.h"

namespace tg {

std::string probe_queries(bool ask_cell_size) {
  return std::string(ask_cell_size ? esc::ask_cell_size : "") + std::string(esc::ask_device_attributes);
}

namespace {

// The numbers of a parameter string such as "62;4;22".
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c == ';') out.push_back(0);
    else if (c >= '0' && c <= '9' && out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

}  // namespace

void take_answers(std::string& input, Answers& answers) {
  std::size_t at = 0;
  while ((at = input.find("\x1b[", at)) != std::string::npos) {
    std::size_t i = at + 2;
    bool is_private = i < input.size() && input[i] == '?';
    if (is_private) ++i;
    std::size_t params = i;
    while (i < input.size() && ((input[i] >= '0' && input[i] <= '9') || input[i] == ';')) ++i;
    if (i >= input.size()) return;  // not complete yet
    char final = input[i];
    std::vector<int> n = numbers(std::string_view(input).substr(params, i - params));
    if (is_private && final == 'c') {  // ESC [ ? 62 ; 4 ; ... c
      answers.attributes = true;
      for (std::size_t k = 1; k < n.size(); ++k) answers.sixel = answers.sixel || n[k] == 4;
    } else if (!is_private && final == 't' && n.size() == 3 && n[0] == 6) {  // ESC [ 6 ; h ; w t
      answers.cell_h = n[1];
      answers.cell_w = n[2];
    } else {
      at += 2;  // a key: leave it
      continue;
    }
    input.erase(at, i + 1 - at);
  }
}

std::optional<Graphics> graphics_setting(const char* value) {
  if (!value) return std::nullopt;
  std::string_view v(value);
  if (v == "sixel") return Graphics::sixel;
  if (v == "kitty") return Graphics::kitty;
  // The character views: braille, quadrant blocks, or (text) the terminal's usual one.
  if (v == "text" || cell_view_setting(value)) return Graphics::text;
  return std::nullopt;
}

bool kitty_terminal(const GraphicsEnv& env) {
  std::string_view term = env.term ? env.term : "";
  bool multiplexer = (env.tmux && *env.tmux) || (env.sty && *env.sty) || term.starts_with("screen") ||
                     term.starts_with("tmux");
  return !multiplexer && (term == "xterm-kitty" || (env.kitty_window_id && *env.kitty_window_id));
}

Graphics choose_graphics(const GraphicsEnv& env, const Answers& answers) {
  if (auto g = graphics_setting(env.setting)) return *g;
  if (kitty_terminal(env)) return Graphics::kitty;
  if (answers.sixel) return Graphics::sixel;
  return Graphics::text;
}

}  // namespace tg
