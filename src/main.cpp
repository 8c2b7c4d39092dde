// toothgn: the tooth of a gear cut by a generating rack, on the console.
#include <unistd.h>

#include "app/run.h"
#include "platform/printer_device.h"
#include "platform/stream_platform.h"

int main() {
  tg::DevicePrinter printer(tg::DevicePrinter::configured_path());
  tg::StreamPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer);
  return tg::run(platform);
}
