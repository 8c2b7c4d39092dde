// The printer as a character device or a file that stands in for it, by its path (the
// setting TOOTHGN_PRINTER). Bytes are written raw; the system's failures become the
// printer errors of the run.
#pragma once

#include <string>
#include <string_view>

#include "services/platform.h"

namespace tg {

// The printer when the setting names none: the first parallel port.
inline constexpr std::string_view first_parallel_port = "/dev/lp0";

class DevicePrinter : public PrinterDevice {
 public:
  explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
  ~DevicePrinter() override { close(); }

  Err open() override;
  Err write(std::string_view bytes) override;
  void close() override;

 private:
  std::string path_;
  int fd_ = -1;
};

// The printer error for a system error number.
Err printer_error(int errno_value);

}  // namespace tg
