// The front-ends' own messages, in UTF-8 (they are the platform's, not the program's,
// so they are not sent in the machine's code page).
#pragma once

#include <string_view>

namespace tg::messages {

// Shown instead of the screen while the terminal is too small for it.
inline constexpr std::string_view terminal_too_small = "The terminal is smaller than 80 x 25: please make it larger.";
// Standard error, followed by the file name, ": " and the reason.
inline constexpr std::string_view picture_failed = "toothgn: cannot write the picture to ";
// Standard error, followed by the reason, when the terminal's mode cannot be set.
inline constexpr std::string_view terminal_not_taken = "toothgn: cannot set the terminal's mode: ";
// Standard error, followed by the file name, ": " and the reason.
inline constexpr std::string_view terminal_log_failed = "toothgn: cannot write the terminal log to ";

}  // namespace tg::messages
