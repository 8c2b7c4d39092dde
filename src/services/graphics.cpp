#include "services/graphics.h"

namespace tg {

void screen_mode(Machine& m, int mode, const Here&) { m.screen.set_mode(mode); }
void pset(Machine&, Ext, Ext, int, const Here&) {}
void line_to(Machine&, Ext, Ext, int, const Here&) {}
void arc(Machine&, Ext, Ext, Ext, int, Ext, Ext, const Here&) {}

}  // namespace tg
