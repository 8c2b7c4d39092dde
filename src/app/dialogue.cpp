#include "app/dialogue.h"

namespace tg {

// Until the dialogue lands: the defaults, no questions.
void show_parameter_table(State& s, Machine&) {
  const Real defaults[] = {20_r, 10_r, 20_r, 1_r, 0.25_r, 0_r, 0.416_r, 0_r};
  for (int i = 0; i < 8; ++i) s.table[static_cast<std::size_t>(i + 1)].value = defaults[i];
}
void correction_dialogue(State&, Machine&) {}

}  // namespace tg
