// The stream front-end, used when standard input or output is not a terminal, or is a
// terminal that cannot address its cursor (left in its own line mode): keys come from
// the bytes of standard input, and each time the program begins to wait for input (and
// once at the end) a snapshot of the screen goes to standard output.
#pragma once

#include <string>

#include "platform/cell_render.h"
#include "platform/key_queue.h"
#include "platform/picture_file.h"
#include "services/platform.h"

namespace tg {

// The snapshot text of a screen: a heading line, then the 25 rows.
std::string snapshot(const Screen& s, int number, CellView cells = CellView::braille);

class StreamPlatform : public Platform {
 public:
  // `picture` names the PNG file that the picture also goes to, or is empty; `cells`
  // is the character view of the pixels in the snapshots.
  StreamPlatform(int in_fd, int out_fd, PrinterDevice& printer, std::string picture = "",
                 CellView cells = CellView::braille)
      : keys_(in_fd), out_(out_fd), printer_(printer), picture_(std::move(picture)), cells_(cells) {}

  void waiting(const Screen& screen) override;
  void update(const Screen&) override {}
  std::optional<Key> poll_key() override;
  void wait_for_key() override;
  void bell() override {}
  void ending(const Screen& screen) override;
  void write_stdout(std::string_view bytes) override;
  PrinterDevice& printer() override { return printer_; }

  // A line for standard error (a failed outline file), written at once.
  void report(const std::string& line);

 private:
  KeyQueue keys_;
  int out_;
  PrinterDevice& printer_;
  PictureFile picture_;
  CellView cells_;
  int snapshots_ = 0;
};

}  // namespace tg
