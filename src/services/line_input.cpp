#include "services/line_input.h"

#include <array>

#include "app/texts.h"
#include "services/console.h"
#include "services/cp866.h"
#include "services/item_parser.h"
#include "services/line_editor.h"

namespace tg {

namespace {

// The prompt and "? ", the edited entry and its line end, then the parse. A refused
// entry gets the message of its fault (if it has one) and "Redo from start", and the
// prompt comes again where the cursor then stands.
template <class Parse>
auto line_input(Machine& m, std::string_view prompt, Parse parse) {
  for (;;) {
    statement_end(m);
    write_chars(m, prompt);
    write_chars(m, cp866(texts::input_mark));
    std::string entry = edit_line(m);
    line_end(m);
    auto item = parse(entry, 0);
    if (item.ok && item.end == entry.size()) return item.value;
    line_end(m);
    if (item.fault != Err::none) {
      write_chars(m, message(item.fault));
      line_end(m);
    }
    write_chars(m, cp866(texts::redo_from_start));
    line_end(m);
  }
}

// The built-in data records in code page 866.
const std::array<std::string, texts::data_records.size()>& records() {
  static const auto converted = [] {
    std::array<std::string, texts::data_records.size()> r;
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = cp866(texts::data_records[k]);
    return r;
  }();
  return converted;
}

// The data position counts through the records laid end to end, each with one place
// more than its length: the place at a record's length is the empty item behind a
// final comma, and the place behind that starts the next record.
struct DataPlace {
  std::size_t record, offset;
};

DataPlace data_place(std::size_t pos) {
  for (std::size_t k = 0; k < records().size(); ++k) {
    if (pos <= records()[k].size()) return {k, pos};
    pos -= records()[k].size() + 1;
  }
  return {records().size(), 0};
}

std::size_t data_pos(DataPlace at) {
  std::size_t pos = at.offset;
  for (std::size_t k = 0; k < at.record; ++k) pos += records()[k].size() + 1;
  return pos;
}

template <class Parse>
auto read_data(Machine& m, Parse parse, const Here& loc) {
  DataPlace at = data_place(m.data_pos);
  if (at.record >= records().size()) raise(Err::out_of_data, loc);
  const std::string& record = records()[at.record];
  auto item = parse(record, at.offset);
  if (!item.ok) raise(item.fault != Err::none ? item.fault : Err::type_mismatch, loc);
  DataPlace next = item.end < record.size() ? DataPlace{at.record, item.end + 1} : DataPlace{at.record + 1, 0};
  m.data_pos = data_pos(next);
  return item.value;
}

}  // namespace

std::string input_text(Machine& m, std::string_view prompt) { return line_input(m, prompt, parse_text); }
Real input_number(Machine& m, std::string_view prompt) { return line_input(m, prompt, parse_number); }

std::string read_data_text(Machine& m, const Here& loc) { return read_data(m, parse_text, loc); }
Real read_data_number(Machine& m, const Here& loc) { return read_data(m, parse_number, loc); }

}  // namespace tg
