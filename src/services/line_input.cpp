#include "services/line_input.h"

#include "services/console.h"
#include "services/item_parser.h"
#include "services/line_editor.h"

namespace tg {

namespace {

// The machine's own texts of a line input: the mark behind the prompt, and the answer
// to a refused entry (plain ASCII, the same in code page 866).
constexpr std::string_view input_mark = "? ";
constexpr std::string_view redo_from_start = "Redo from start";

// The prompt and "? ", the edited entry and its line end, then the parse. A refused
// entry gets the message of its fault (if it has one) and "Redo from start", and the
// prompt comes again where the cursor then stands.
template <class Parse>
auto line_input(Machine& m, std::string_view prompt, Parse parse) {
  for (;;) {
    statement_end(m);
    write_chars(m, prompt);
    write_chars(m, input_mark);
    std::string entry = edit_line(m);
    line_end(m);
    auto item = parse(entry, 0);
    if (item.ok && item.end == entry.size()) return item.value;
    line_end(m);
    if (item.fault != Err::none) {
      write_chars(m, message(item.fault));
      line_end(m);
    }
    write_chars(m, redo_from_start);
    line_end(m);
  }
}

// The data position counts through the records laid end to end, each with one place
// more than its length: the place at a record's length is the empty item behind a
// final comma, and the place behind that starts the next record.
struct DataPlace {
  std::size_t record, offset;
};

DataPlace data_place(const std::vector<std::string>& records, std::size_t pos) {
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (pos <= records[k].size()) return {k, pos};
    pos -= records[k].size() + 1;
  }
  return {records.size(), 0};
}

std::size_t data_pos(const std::vector<std::string>& records, DataPlace at) {
  std::size_t pos = at.offset;
  for (std::size_t k = 0; k < at.record; ++k) pos += records[k].size() + 1;
  return pos;
}

template <class Parse>
auto read_data(Machine& m, Parse parse, const Here& loc) {
  DataPlace at = data_place(m.data, m.data_pos);
  if (at.record >= m.data.size()) raise(Err::out_of_data, loc);
  const std::string& record = m.data[at.record];
  auto item = parse(record, at.offset);
  if (!item.ok) raise(item.fault != Err::none ? item.fault : Err::type_mismatch, loc);
  DataPlace next = item.end < record.size() ? DataPlace{at.record, item.end + 1} : DataPlace{at.record + 1, 0};
  m.data_pos = data_pos(m.data, next);
  return item.value;
}

}  // namespace

std::string input_text(Machine& m, std::string_view prompt) { return line_input(m, prompt, parse_text); }
Real input_number(Machine& m, std::string_view prompt) { return line_input(m, prompt, parse_number); }

std::string read_data_text(Machine& m, const Here& loc) { return read_data(m, parse_text, loc); }
Real read_data_number(Machine& m, const Here& loc) { return read_data(m, parse_number, loc); }

}  // namespace tg
