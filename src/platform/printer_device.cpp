#include "platform/printer_device.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tg {

std::string DevicePrinter::configured_path() {
  const char* p = std::getenv("TOOTHGN_PRINTER");
  return p && *p ? p : "/dev/lp0";
}

Err printer_error(int e) {
  switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return Err::device_unavailable;
    case EACCES:
    case EPERM: return Err::permission_denied;
    case EBUSY:
    case ETIMEDOUT:
    case EAGAIN: return Err::device_timeout;
    case ENOSPC: return Err::out_of_paper;
    case EIO: return Err::device_fault;
    default: return Err::device_io_error;
  }
}

Err DevicePrinter::open() {
  if (fd_ >= 0) return Err::none;
  // Opening the named path is the whole job: no shell, no command.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  return fd_ < 0 ? printer_error(errno) : Err::none;
}

Err DevicePrinter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return printer_error(errno);
    }
    if (n == 0) return Err::device_unavailable;  // rejected without a device failure
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Err::none;
}

void DevicePrinter::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tg
