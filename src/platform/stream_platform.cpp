#include "platform/stream_platform.h"

#include <unistd.h>

#include "platform/cell_render.h"
#include "platform/descriptor_io.h"

namespace tg {

std::string snapshot(const Screen& s, int number, CellView cells) {
  std::string out = "=== screen " + std::to_string(number) + (s.mode() == Screen::graphics ? " graphics " : " text ") +
                    std::to_string(s.row()) + "," + std::to_string(s.col()) + " ===\n";
  for (int r = 1; r <= Screen::rows; ++r) out += row_text(s, r, cells) + "\n";
  return out;
}

void StreamPlatform::waiting(const Screen& screen) {
  write_stdout(snapshot(screen, ++snapshots_, cells_));
  report(picture_.at_wait(screen));
}

void StreamPlatform::report(const std::string& line) {
  if (!line.empty()) write_all(STDERR_FILENO, line + "\n");  // else nowhere to say it
}

void StreamPlatform::ending(const Screen& screen) { write_stdout(snapshot(screen, ++snapshots_, cells_)); }

// Nowhere to write: the run goes on.
void StreamPlatform::write_stdout(std::string_view bytes) { write_all(out_, bytes); }

// The bytes are taken as they come: a file of answers has no pauses that would tell a
// lone Esc from a sequence, so only the end of the input completes one.
std::optional<Key> StreamPlatform::poll_key() {
  if (!keys_.has_key()) {
    keys_.read(0);
    keys_.decode(false);
  }
  return keys_.pop();
}

void StreamPlatform::wait_for_key() {
  while (!keys_.has_key()) {
    if (!keys_.read(-1)) {
      keys_.decode(true);  // a sequence cut off by the end of input is taken as it stands
      if (!keys_.has_key()) throw EndOfInput{};
    }
    keys_.decode(false);
  }
}

}  // namespace tg
