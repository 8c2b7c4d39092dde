#include "platform/stream_platform.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/cell_render.h"
#include "platform/picture_file.h"

namespace tg {

std::string snapshot(const Screen& s, int number, CellView cells) {
  std::string out = "=== screen " + std::to_string(number) + (s.mode() == 2 ? " graphics " : " text ") +
                    std::to_string(s.row()) + "," + std::to_string(s.col()) + " ===\n";
  for (int r = 1; r <= Screen::rows; ++r) out += row_text(s, r, cells) + "\n";
  return out;
}

void StreamPlatform::waiting(const Screen& screen) {
  write_stdout(snapshot(screen, ++snapshots_, cells_));
  std::string failure = picture_at_wait(screen, picture_);
  if (!failure.empty()) {
    failure += "\n";
    if (::write(STDERR_FILENO, failure.data(), failure.size()) < 0) return;  // nowhere to say it
  }
}

void StreamPlatform::ending(const Screen& screen) { write_stdout(snapshot(screen, ++snapshots_, cells_)); }

void StreamPlatform::write_stdout(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write: the run goes on
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool StreamPlatform::read_some(bool block) {
  if (eof_) return false;
  pollfd p{in_, POLLIN, 0};
  int ready;
  do ready = ::poll(&p, 1, block ? -1 : 0);
  while (ready < 0 && errno == EINTR);
  if (ready == 0) return true;
  char buf[4096];
  ssize_t n;
  do n = ::read(in_, buf, sizeof buf);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    eof_ = true;
    return false;
  }
  pending_.append(buf, static_cast<std::size_t>(n));
  return true;
}

void StreamPlatform::decode() {
  while (!pending_.empty()) {
    Decoded d = decoder_.next(pending_, eof_);
    if (d.kind == Decoded::partial) return;
    if (d.kind == Decoded::a_key) keys_.push_back(d.key);
    pending_.erase(0, d.used);
  }
}

std::optional<Key> StreamPlatform::poll_key() {
  if (keys_.empty()) {
    read_some(false);
    decode();
  }
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void StreamPlatform::wait_for_key() {
  while (keys_.empty()) {
    if (!read_some(true) && keys_.empty()) {
      decode();  // a sequence cut off by the end of input is taken as it stands
      if (keys_.empty()) throw EndOfInput{};
    }
    decode();
  }
}

}  // namespace tg
