// toothgn: the tooth of a gear cut by a generating rack, on the console.
#include <unistd.h>

#include "app/run.h"
#include "platform/printer_device.h"
#include "platform/stream_platform.h"
#include "services/font.h"

int main() {
  tg::DevicePrinter printer(tg::DevicePrinter::configured_path());
  tg::StreamPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer);
  // Without the font, text on the graphics screen stays in the character cells only.
  const auto font = tg::load_font(std::string(tg::font_path));
  return tg::run(platform, font ? &*font : nullptr);
}
