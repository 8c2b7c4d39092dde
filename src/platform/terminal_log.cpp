#include "platform/terminal_log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/descriptor_io.h"
#include "platform/messages.h"

namespace tg {

TerminalLog::TerminalLog(const std::string& path) {
  if (path.empty()) return;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) failure_ = std::string(messages::terminal_log_failed) + path + ": " + std::strerror(errno);
}

TerminalLog::~TerminalLog() {
  if (fd_ >= 0) ::close(fd_);
}

void TerminalLog::line(std::string_view text) {
  if (fd_ < 0) return;
  std::string l(text);
  l += '\n';
  write_all(fd_, l);
}

void TerminalLog::bytes(std::string_view heading, std::string_view b) {
  if (fd_ >= 0) line(std::string(heading) + visible(b));
}

std::string visible(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace tg
