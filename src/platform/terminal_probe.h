// What the terminal can do: the graphics it can show the picture with, and the size of
// its character cells in pixels. Found from the environment and from the terminal's
// answers to two queries; the setting TOOTHGN_GRAPHICS overrides the choice.
#pragma once

#include <optional>
#include <string>

namespace tg {

enum class Graphics { text, sixel, kitty };

// The queries sent at start: the cell size in pixels (only when the window size gives no
// pixels) and, last, the primary device attributes, whose answer ends the probe.
std::string probe_queries(bool ask_cell_size);

// What the terminal has answered so far.
struct Answers {
  bool attributes = false;  // the device attributes came
  bool sixel = false;       // ...and list sixel graphics (4)
  int cell_w = 0, cell_h = 0;  // from the cell size answer, 0 when none came
};

// Takes the complete answers out of the bytes read from the terminal, leaving the keys
// (and any answer not yet complete) in place.
void take_answers(std::string& input, Answers& answers);

// The environment settings that the choice depends on (null when unset).
struct GraphicsEnv {
  const char* setting = nullptr;  // TOOTHGN_GRAPHICS
  const char* term = nullptr;
  const char* kitty_window_id = nullptr;
  const char* tmux = nullptr;
  const char* sty = nullptr;  // GNU screen
};

// The setting's value, if it names a kind of graphics.
std::optional<Graphics> graphics_setting(const char* value);
// kitty itself, with neither tmux nor screen in between.
bool kitty_terminal(const GraphicsEnv& env);
Graphics choose_graphics(const GraphicsEnv& env, const Answers& answers);

}  // namespace tg
