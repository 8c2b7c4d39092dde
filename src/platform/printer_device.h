// The printer as a character device or a file that stands in for it: the path comes from
// the setting TOOTHGN_PRINTER, else the first parallel port, /dev/lp0. Bytes are written
// raw; the system's failures become the printer errors of the run.
#pragma once

#include <string>

#include "services/platform.h"

namespace tg {

class DevicePrinter : public PrinterDevice {
 public:
  explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
  ~DevicePrinter() override { close(); }
  static std::string configured_path();  // TOOTHGN_PRINTER, else /dev/lp0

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
