// The log of the setting TOOTHGN_DEBUG_TERMINAL: what the terminal front-end asked the
// terminal at start, what came back, and how it decided to show the picture, for the
// day a user asks why the picture came as characters. One line per event; the bytes
// of queries and answers written out with ESC as \e and other controls as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace tg {

class TerminalLog {
 public:
  // An empty path logs nothing.
  explicit TerminalLog(const std::string& path);
  ~TerminalLog();
  TerminalLog(const TerminalLog&) = delete;
  TerminalLog& operator=(const TerminalLog&) = delete;

  bool on() const { return fd_ >= 0; }
  // The line that says why the file cannot be written; empty when it can, or when
  // there is none.
  const std::string& failure() const { return failure_; }
  void line(std::string_view text);
  // A line of a heading and bytes, written out.
  void bytes(std::string_view heading, std::string_view bytes);

 private:
  int fd_ = -1;
  std::string failure_;
};

// The bytes as the log shows them: printable ASCII as it is (a backslash doubled), ESC
// as \e, every other byte as \xNN.
std::string visible(std::string_view bytes);

}  // namespace tg
