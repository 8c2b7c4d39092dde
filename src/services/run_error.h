// How a run ends early: the run-time errors with their numbers and messages,
// the code address that a report names, and the other two early ends.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace tg {

enum class Err : std::uint8_t {
  none = 0,
  out_of_data = 4,
  illegal_function_call = 5,
  overflow = 6,
  subscript_out_of_range = 9,
  division_by_zero = 11,
  type_mismatch = 13,
  device_timeout = 24,
  device_fault = 25,
  out_of_paper = 27,
  device_io_error = 57,
  device_unavailable = 68,
  permission_denied = 70,
};

// The message shown for an error number.
std::string_view message(Err e);

// A fixed code location, shown as four and four uppercase hexadecimal digits.
struct Address {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  static Address of(const std::source_location& loc);
  std::string text() const;  // "SSSS:OOOO"
  friend bool operator==(Address, Address) = default;
};

// A run-time error: ends the run with the error report.
struct RunError {
  Err code;
  Address where;
  // The quantity whose store raised it, when a store did: its address, for the
  // program to name.
  const void* quantity = nullptr;
};

[[noreturn]] void raise(Err e, const std::source_location& loc = std::source_location::current(),
                        const void* quantity = nullptr);

// Ctrl+C in the line editor: "*Break*" and a normal exit.
struct BreakRun {};

// The keyboard can deliver no more keys (the stream front-end's input ended).
struct EndOfInput {
  Address where;
};

}  // namespace tg
