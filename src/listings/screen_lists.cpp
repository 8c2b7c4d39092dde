#include "listings/screen_lists.h"

#include "program/texts.h"
#include "listings/coordinate_line.h"
#include "services/console.h"
#include "services/cp866.h"
#include "services/formatted_number.h"
#include "services/graphics.h"

namespace tg {

void show_point_lists(State& s, Machine& m) {
  screen_mode(m, Screen::text);  // back to the text screen, which clears the picture
  clear_screen(m);
  text_item(m, cp866(texts::heading_fillet), End::line);
  sampled_list(s, m, Device::screen, s.Xpk, s.Ypk, s.Npk, texts::stem_xpk, texts::stem_ypk);
  text_item(m, cp866(texts::heading_profile), End::line);
  sampled_list(s, m, Device::screen, s.Xpr, s.Ypr, s.Npr, texts::stem_xpr, texts::stem_ypr);

  text_item(m, cp866(texts::xmin), End::none);
  formatted_number(m, s.Xmin, End::none);
  text_item(m, cp866(texts::screen_separator), End::none);
  text_item(m, cp866(texts::ymin), End::none);
  formatted_number(m, s.Ymin, End::line);

  // With full lists the summary stands on row 23, and the prompt covers " Xmin=" and
  // its field.
  key_prompt(m, 23, 1, cp866(texts::press_any_key));
}

void show_involute_heading(Machine& m, Involute which) {
  text_item(m, cp866(which == Involute::shortened ? texts::heading_shortened
                                                  : texts::heading_lengthened),
            End::line);
}

void show_coordinate_line(Machine& m, std::string_view x_stem, std::string_view y_stem, Real I,
                          Real X, Real Y) {
  coordinate_line(m, Device::screen, x_stem, y_stem, I, X, Y, texts::screen_separator);
}

}  // namespace tg
