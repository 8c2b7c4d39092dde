// The keys of a front-end: the bytes read from its input, decoded into keys that wait
// in order for the key poll.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "platform/key_decoder.h"

namespace tg {

class KeyQueue {
 public:
  using Clock = std::chrono::steady_clock;

  explicit KeyQueue(int in_fd) : in_(in_fd) {}

  // Reads what the input has, waiting at most `timeout_ms` for it (-1: until something
  // comes). A signal ends the wait early. False once the input has ended: end of file,
  // a hang-up or a read error.
  bool read(int timeout_ms);
  // Turns the bytes read so far into keys. `complete` says that no more bytes are about
  // to follow, so that a lone Esc, or a sequence cut short, is taken as it stands; it
  // holds anyway once the input has ended.
  void decode(bool complete);
  std::optional<Key> pop();

  bool has_key() const { return !keys_.empty(); }
  bool ended() const { return ended_; }
  int fd() const { return in_; }
  // The bytes not yet decoded: the terminal takes its answers to queries out of them.
  std::string& pending() { return pending_; }
  Clock::time_point last_byte() const { return last_byte_; }

 private:
  int in_;
  KeyDecoder decoder_;
  std::string pending_;
  std::deque<Key> keys_;
  Clock::time_point last_byte_;
  bool ended_ = false;
};

}  // namespace tg
