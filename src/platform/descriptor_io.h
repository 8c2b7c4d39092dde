// Writing to a file descriptor as the front-ends do: all of the bytes, or as many as
// the other side takes before it goes away.
#pragma once

#include <string_view>

namespace tg {

// Writes all of the bytes, retrying after signals; false when the other side is gone.
// Async-signal-safe, so that the terminal's signal handlers may use it too.
bool write_all(int fd, std::string_view bytes);

}  // namespace tg
