// toothgn: the tooth of a gear cut by a generating rack, on the console.
#include <unistd.h>

#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/run.h"
#include "platform/picture_file.h"
#include "platform/printer_device.h"
#include "platform/stream_platform.h"
#include "platform/terminal_platform.h"
#include "services/font.h"

int main(int argc, char** argv) {
  const tg::Streams io{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                       std::max(1u, std::thread::hardware_concurrency())};
  tg::CommandLine line = tg::command_line(std::vector<std::string>(argv + 1, argv + argc), io);
  if (line.status) {
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "toothgn: cannot write the standard output\n";
      return 1;
    }
    return *line.status;
  }

  tg::DevicePrinter printer(tg::DevicePrinter::configured_path());
  // Without the font, text on the graphics screen stays in the character cells only.
  const auto font = tg::load_font(std::string(tg::font_path));
  tg::State s;
  // On a terminal the screen is drawn there; otherwise the keys come from standard
  // input and snapshots of the screen go to standard output.
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    tg::TerminalPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer);
    return tg::run(platform, s, font ? &*font : nullptr, std::move(line.data));
  }
  tg::StreamPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer, tg::configured_picture_path());
  return tg::run(platform, s, font ? &*font : nullptr, std::move(line.data));
}
