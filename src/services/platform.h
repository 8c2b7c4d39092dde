// The one narrow interface through which the machine model reaches its platform: the
// keyboard, the display, the bell, standard output and the printer device. The
// terminal and the stream front-ends implement it, and tests script it.
#pragma once

#include <optional>
#include <string_view>

#include "services/keys.h"
#include "services/run_error.h"
#include "services/screen.h"

namespace tg {

// The device behind the first printer port. Each call reports how it went.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual Err open() = 0;
  virtual Err write(std::string_view bytes) = 0;
  virtual void close() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The program begins to wait for input: a key wait, or a line input about to take
  // its first key.
  virtual void waiting(const Screen& screen) = 0;
  // Bring the display up to date with the screen model (before any blocking wait).
  virtual void update(const Screen& screen) = 0;
  // The oldest waiting key, if any. Never blocks.
  virtual std::optional<Key> poll_key() = 0;
  // Block, without spinning, until a key may have come. Throws EndOfInput when no key
  // can come any more.
  virtual void wait_for_key() = 0;
  virtual void bell() = 0;
  // The run is about to end: the last screen is final.
  virtual void ending(const Screen& screen) = 0;
  // The process's standard output (the reports, "*Break*").
  virtual void write_stdout(std::string_view bytes) = 0;
  virtual PrinterDevice& printer() = 0;
};

}  // namespace tg
