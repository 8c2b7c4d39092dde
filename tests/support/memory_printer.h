// The printer in memory, for the tests, the benchmarks and the fuzz targets: it keeps
// what is printed, counts opens and closes, and fails as it is told to.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "services/platform.h"

namespace tg::test {

class MemoryPrinter : public PrinterDevice {
 public:
  Err open() override {
    ++opens;
    return open_error;
  }
  Err write(std::string_view b) override {
    if (write_error != Err::none) return write_error;
    if (bytes.size() + b.size() > room) return Err::out_of_paper;
    bytes.append(b);
    return Err::none;
  }
  void close() override { ++closes; }

  std::string bytes;
  Err open_error = Err::none, write_error = Err::none;
  std::size_t room = std::numeric_limits<std::size_t>::max();  // bytes until the paper runs out
  int opens = 0, closes = 0;
};

}  // namespace tg::test
