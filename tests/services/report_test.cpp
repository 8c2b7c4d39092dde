#include "services/report.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

TEST(Reports, ByteForByte) {
  Address a{0x1A2B, 0x03C4};
  EXPECT_EQ(stop_report(a), "\r\n\r\nSTOP in module TOOTHGN  at address 1A2B:03C4\r\n");
  EXPECT_EQ(error_report("Division by zero", a),
            "\r\nDivision by zero in module TOOTHGN  at address 1A2B:03C4\r\n");
}

TEST(Reports, MessagesOfTheErrorNumbers) {
  const std::pair<Err, const char*> cases[] = {
      {Err::out_of_data, "Out of DATA"},       {Err::illegal_function_call, "Illegal function call"},
      {Err::overflow, "Overflow"},             {Err::division_by_zero, "Division by zero"},
      {Err::type_mismatch, "Type mismatch"},   {Err::device_timeout, "Device timeout"},
      {Err::device_fault, "Device fault"},     {Err::out_of_paper, "Out of paper"},
      {Err::device_io_error, "Device I/O error"}, {Err::device_unavailable, "Device unavailable"},
      {Err::permission_denied, "Permission denied"}, {static_cast<Err>(99), "Unprintable error"},
  };
  for (auto [e, text] : cases) EXPECT_EQ(message(e), text);
}

TEST(Reports, AddressIsFixedPerCallSite) {
  auto here = [](const std::source_location& loc = std::source_location::current()) { return Address::of(loc); };
  Address a = here();
  Address b = here();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.segment, b.segment);  // same file
  EXPECT_EQ(a.text().size(), 9u);
  for (char ch : a.text()) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || ch == ':');
}

}  // namespace
}  // namespace tg
