#include "listings/coordinate_line.h"

#include "program/texts.h"
#include "services/console.h"
#include "services/cp866.h"
#include "services/formatted_number.h"
#include "services/printer.h"

namespace tg {

namespace {
// Each output statement of the line begins anew on its device.
void begin(Machine& m, Device to) {
  if (to == Device::printer) printer_output(m);
}
}  // namespace

void coordinate_line(Machine& m, Device to, std::string_view x_stem, std::string_view y_stem,
                     Real I, Real X, Real Y, std::string_view separator, const Here& loc) {
  // On a screen that no one sees the line's items put nothing anywhere, and none of
  // them can end the run: its numbers are stored ones, shown as they are.
  if (to == Device::screen && m.output_unseen()) return;
  begin(m, to);
  text_item(m, cp866(x_stem), End::none, loc);
  number_item(m, I, End::none, loc);
  text_item(m, cp866(texts::close_index), End::none, loc);
  formatted_number(m, X, End::none, loc);

  begin(m, to);
  text_item(m, cp866(separator), End::none, loc);
  text_item(m, cp866(y_stem), End::none, loc);
  number_item(m, I, End::none, loc);
  text_item(m, cp866(texts::close_index), End::none, loc);
  formatted_number(m, Y, End::line, loc);
}

// An index above this ends a list: the odd indices 1 to 19, ten lines, so that both
// lists with their headings and the summary line fit the text window.
constexpr int list_bound = 20;

void sampled_list(State& s, Machine& m, Device to, const Points& X, const Points& Y, Real count,
                  std::string_view x_stem, std::string_view y_stem, const Here& loc) {
  for (s.I = Real(1, loc); !(s.I > count) && !(s.I > list_bound); s.I = Real(s.I + 2, loc)) {
    const int i = nearest_int(s.I, loc);
    coordinate_line(m, to, x_stem, y_stem, s.I, Real(-Ext(X[i]), loc), Y[i],
                    texts::screen_separator, loc);
  }
}

}  // namespace tg
