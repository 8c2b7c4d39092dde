// The terminal front-end, used when standard input and output are both terminals: the
// screen model drawn at the terminal's top-left corner (never on the alternate screen,
// so that the last screen and the report stay), keys decoded from what the terminal
// sends, the picture as sixel or kitty pixels or as characters, and the picture file
// of the setting TOOTHGN_PICTURE.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/screen_painter.h"
#include "platform/terminal_probe.h"
#include "services/platform.h"

namespace tg {

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(int in_fd, int out_fd, PrinterDevice& printer);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void waiting(const Screen& screen) override;
  void update(const Screen& screen) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override;
  void bell() override;
  void ending(const Screen& screen) override;
  void write_stdout(std::string_view bytes) override;
  PrinterDevice& printer() override { return printer_; }

  const Display& display() const { return painter_.display(); }

 private:
  void probe();
  void configure();
  void look_at_signals();
  bool read_input(int timeout_ms);  // false when the terminal is gone
  void decode();
  void give_back();

  int in_, out_;
  PrinterDevice& printer_;
  GraphicsEnv env_;
  Answers answers_;
  ScreenPainter painter_;
  KeyDecoder decoder_;
  std::string pending_;  // bytes not yet decoded
  std::chrono::steady_clock::time_point last_byte_;
  std::deque<Key> keys_;
  bool gone_ = false;  // the terminal hung up
  bool taken_ = false;
  bool repaint_ = true;
  std::uint64_t painted_ = 0;  // the screen's version and cursor when last drawn
  bool painted_cursor_ = false;
  bool line_open_ = false;  // standard output's last byte did not end a line
  std::string picture_path_;
  std::vector<std::string> later_errors_;  // for standard error once the terminal is back
};

}  // namespace tg
