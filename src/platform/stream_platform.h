// The stream front-end, used when standard input or output is not a terminal: keys
// come from the bytes of standard input, and each time the program begins to wait for
// input (and once at the end) a snapshot of the screen goes to standard output.
#pragma once

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/cell_render.h"
#include "platform/key_decoder.h"
#include "platform/printer_device.h"
#include "services/platform.h"

namespace tg {

// The snapshot text of a screen: a heading line, then the 25 rows.
std::string snapshot(const Screen& s, int number, CellView cells = CellView::braille);

class StreamPlatform : public Platform {
 public:
  // `picture` names the PNG file that the picture also goes to, or is empty.
  StreamPlatform(int in_fd, int out_fd, PrinterDevice& printer, std::string picture = "")
      : in_(in_fd), out_(out_fd), printer_(printer), picture_(std::move(picture)) {}

  void waiting(const Screen& screen) override;
  void update(const Screen&) override {}
  std::optional<Key> poll_key() override;
  void wait_for_key() override;
  void bell() override {}
  void ending(const Screen& screen) override;
  void write_stdout(std::string_view bytes) override;
  PrinterDevice& printer() override { return printer_; }

 private:
  bool read_some(bool block);  // false at end of input
  void decode();

  int in_, out_;
  PrinterDevice& printer_;
  std::string picture_;
  CellView cells_ = snapshot_cell_view(std::getenv("TOOTHGN_GRAPHICS"));
  KeyDecoder decoder_;
  std::string pending_;  // bytes not yet decoded
  std::deque<Key> keys_;
  bool eof_ = false;
  int snapshots_ = 0;
};

}  // namespace tg
