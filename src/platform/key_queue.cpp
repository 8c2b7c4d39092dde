#include "platform/key_queue.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tg {

bool KeyQueue::read(int timeout_ms) {
  if (ended_) return false;
  pollfd p{in_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return true;  // nothing yet, or a signal came
  char buf[4096];
  ssize_t n = ::read(in_, buf, sizeof buf);
  if (n > 0) {
    pending_.append(buf, static_cast<std::size_t>(n));
    last_byte_ = Clock::now();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
  return !ended_;
}

void KeyQueue::decode(bool complete) {
  while (!pending_.empty()) {
    Decoded d = decoder_.next(pending_, complete || ended_);
    if (d.kind == Decoded::partial) return;
    if (d.kind == Decoded::a_key) keys_.push_back(d.key);
    pending_.erase(0, d.used);
  }
}

std::optional<Key> KeyQueue::pop() {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace tg
