#include "listings/print_report.h"

#include "geometry/involutes.h"
#include "listings/coordinate_line.h"
#include "program/texts.h"
#include "services/console.h"
#include "services/cp866.h"
#include "services/line_input.h"
#include "services/printer.h"

namespace tg {

namespace {
void paper_heading(Machine& m, std::string_view text) {
  printer_output(m);
  text_item(m, cp866(text), End::line);
}

// The stored points of an involute, numbered by running its parameter sequence again:
// one line per pass, so the count is the one the computation had.
void involute_list(State& s, Machine& m, const Points& X, const Points& Y, std::string_view x_stem,
                   std::string_view y_stem) {
  s.I = 0_r;
  for (Counted loop = involute_sequence(s); loop.next();) {
    s.I = s.I + 1;
    const int i = nearest_int(s.I);
    coordinate_line(m, Device::printer, x_stem, y_stem, s.I, X[i], Y[i],
                    texts::paper_involute_separator);
  }
}
}  // namespace

void print_question(State& s, Machine& m) {
  locate(m, Screen::window_rows, 1);  // the bottom row of the text window
  text_item(m, cp866(texts::print_question), End::none);
  statement_end(m);
  s.iprint = input_number(m, "");
  if (s.iprint == 1) print_report(s, m);
}

void print_report(State& s, Machine& m) {
  paper_heading(m, texts::paper_fillet);
  sampled_list(s, m, Device::printer, s.Xpk, s.Ypk, s.Npk, texts::stem_xpk, texts::stem_ypk);
  paper_heading(m, texts::paper_profile);
  sampled_list(s, m, Device::printer, s.Xpr, s.Ypr, s.Npr, texts::stem_xpr, texts::stem_ypr);
  paper_heading(m, texts::paper_shortened);
  involute_list(s, m, s.Xev, s.Yev, texts::stem_xev, texts::stem_yev);
  paper_heading(m, texts::paper_lengthened);
  involute_list(s, m, s.Xlv, s.Ylv, texts::stem_xlv, texts::stem_ylv);
  paper_heading(m, texts::paper_data);

  printer_output(m);
  text_item(m, cp866(texts::data_z), End::none);
  number_item(m, s.z, End::none);
  text_item(m, cp866(texts::data_m), End::none);
  number_item(m, s.m, End::none);
  text_item(m, cp866(texts::data_x), End::none);
  number_item(m, s.x, End::none);
  text_item(m, cp866(texts::data_beta), End::none);
  number_item(m, s.beta, End::none);
  text_item(m, cp866(texts::data_dely), End::none);
  number_item(m, s.dely, End::line);
}

}  // namespace tg
