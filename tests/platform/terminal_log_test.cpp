#include "platform/terminal_log.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

TEST(TerminalLog, BytesWrittenOutVisibly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\x1b[?62;4c", "\\e[?62;4c"},
      {"\x1b_Gi=1\x1b\\", "\\e_Gi=1\\e\\\\"},  // a backslash doubled
      {std::string_view("\0\r\n\x7f", 4), "\\x00\\x0d\\x0a\\x7f"},
      {"\xd0\xaf", "\\xd0\\xaf"},  // UTF-8 bytes one by one
      {"plain ~ text", "plain ~ text"},
  };
  for (auto [bytes, shown] : cases) EXPECT_EQ(visible(bytes), shown);
}

}  // namespace
}  // namespace tg
