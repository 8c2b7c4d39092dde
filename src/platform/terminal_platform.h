// The terminal front-end, used when standard input and output are both terminals that
// can address the cursor: the screen model drawn at the terminal's top-left corner
// (never on the alternate screen, so that the last screen and the report stay), keys
// decoded from what the terminal sends, the picture as sixel or kitty pixels or as
// characters, and the picture file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/picture_file.h"
#include "platform/screen_painter.h"
#include "platform/terminal_log.h"
#include "platform/terminal_probe.h"
#include "services/platform.h"

namespace tg {

// What the settings tell the terminal front-end.
struct TerminalSettings {
  GraphicsEnv graphics;  // TOOTHGN_GRAPHICS and the terminal's own variables
  std::string picture;   // TOOTHGN_PICTURE: the picture file, or empty
  std::string log;       // TOOTHGN_DEBUG_TERMINAL: the terminal log, or empty
};

// The terminal's mode could not be read or set: the run cannot begin. The terminal is
// as it was.
struct TerminalNotTaken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(int in_fd, int out_fd, PrinterDevice& printer, const TerminalSettings& settings);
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

  // A line for standard error (a failed outline or picture file): on the terminal
  // itself it would break into the screen, so there it waits until the terminal is
  // given back.
  void report(const std::string& line);

 private:
  void probe();
  void configure();
  void look_at_signals();
  void decode();
  void give_back();

  int out_;
  PrinterDevice& printer_;
  GraphicsEnv env_;
  TerminalLog log_;
  Answers answers_;
  ScreenPainter painter_;
  KeyQueue keys_;
  bool repaint_ = true;
  std::uint64_t painted_ = 0;  // the screen's version when last drawn
  bool line_open_ = false;     // standard output's last byte did not end a line
  bool hold_reports_;          // standard error is the terminal: reports wait for the end
  std::vector<std::string> held_;  // the lines of report() held for the end
  PictureFile picture_;
};

}  // namespace tg
