#include "app/dialogue.h"

namespace tg {

// Filled in with the dialogue.
void show_parameter_table(State&, Machine&) {}
void correction_dialogue(State&, Machine&) {}

}  // namespace tg
