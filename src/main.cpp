// toothgn: the tooth of a gear cut by a generating rack, on the console.
//
// Here every setting of the environment is read and handed to the pieces that use it.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "classic/run.h"
#include "platform/descriptor_io.h"
#include "platform/font_file.h"
#include "platform/outline_file.h"
#include "platform/printer_device.h"
#include "platform/program_module.h"
#include "platform/solid_module.h"
#include "platform/stream_platform.h"
#include "platform/terminal_platform.h"
#include "platform/terminfo.h"
#include "server/serve.h"
#include "server/serve_module.h"

namespace {

// A setting's value; `otherwise` when it is unset or empty.
std::string setting(const char* name, std::string_view otherwise = "") {
  const char* v = std::getenv(name);
  return v && *v ? v : std::string(otherwise);
}

// The outline file of the setting TOOTHGN_OUTLINE, written when the picture waits; a
// failure is one line for the front-end to report, and the run goes on.
template <class FrontEnd>
tg::RunHooks outline_hooks(FrontEnd& platform, const std::string& outline_path) {
  tg::RunHooks hooks;
  if (!outline_path.empty())
    hooks.at_picture = [&platform, outline_path](const tg::State& s) {
      platform.report(tg::outline_at_picture(s, outline_path));
    };
  return hooks;
}

// The server, in its module (TOOTHGN_SERVER_MODULE, given by the build), opened only
// now; without it one line names what is missing, with the status of a usage error.
int serve(const std::vector<std::string>& args, const tg::Streams& io) {
  constexpr std::string_view what = "the server module";
  const tg::OpenedModule module = tg::open_program_module(TOOTHGN_SERVER_MODULE, what);
  const auto entry = reinterpret_cast<tg::ServeModuleEntry>(tg::module_entry(module, tg::serve_module_entry));
  const tg::ServeCall call{args, io, [] {
                             const tg::SolidModule& solids = tg::solid_module();
                             return tg::KernelReach{solids.kernel, solids.problem};
                           }};
  const int status = entry ? entry(tg::serve_module_build().c_str(), &call) : tg::serve_module_refused;
  if (status != tg::serve_module_refused) return status;
  io.err << "toothgn: " << (module.handle ? tg::not_of_this_build(module, what) : module.problem) << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The table's progress line redraws itself in place: only on a terminal that can.
  const bool progress = isatty(STDERR_FILENO) == 1 && tg::addresses_cursor(std::getenv("TERM"));
  const tg::Streams io{std::cin, std::cout, std::cerr, progress,
                       std::max(1u, std::thread::hardware_concurrency())};
  // `toothgn serve ...`: the word comes first, before any option of the command line.
  if (argc > 1 && argv[1] == tg::serve_word) return serve(std::vector<std::string>(argv + 2, argv + argc), io);
  tg::CommandLine line =
      tg::command_line(std::vector<std::string>(argv + 1, argv + argc), io, tg::gear_fields(), tg::write_gear_file,
                       tg::write_whole_file, tg::solid_files_problem);
  if (line.status) {
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "toothgn: cannot write the standard output\n";
      return 1;
    }
    return *line.status;
  }

  tg::DevicePrinter printer(setting("TOOTHGN_PRINTER", tg::first_parallel_port));
  const std::string picture = setting("TOOTHGN_PICTURE");
  const std::string outline_path = setting("TOOTHGN_OUTLINE");
  // Without the font, text on the graphics screen stays in the character cells only.
  const auto font = tg::load_font(std::string(tg::font_path));
  const tg::Font* glyphs = font ? &*font : nullptr;
  tg::State s;
  // On a terminal that can address its cursor the screen is drawn there; otherwise the
  // keys come from standard input and snapshots of the screen go to standard output,
  // also on a terminal that cannot, which then stays in its own line mode.
  const char* term = std::getenv("TERM");
  const char* graphics = std::getenv("TOOTHGN_GRAPHICS");
  int status = 0;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tg::addresses_cursor(term)) {
    tg::TerminalSettings settings{
        {graphics, term, std::getenv("KITTY_WINDOW_ID"), std::getenv("TMUX"), std::getenv("STY")},
        picture,
        setting("TOOTHGN_DEBUG_TERMINAL")};
    try {
      tg::TerminalPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer, settings);
      status = tg::run(platform, s, glyphs, std::move(line.data), outline_hooks(platform, outline_path));
    } catch (const tg::TerminalNotTaken& e) {
      tg::write_all(STDERR_FILENO, std::string(e.what()) + "\n");
      return EXIT_FAILURE;
    }
  } else {
    tg::StreamPlatform platform(STDIN_FILENO, STDOUT_FILENO, printer, picture, tg::snapshot_cell_view(graphics));
    status = tg::run(platform, s, glyphs, std::move(line.data), outline_hooks(platform, outline_path));
  }
  // The terminal is the shell's again: a word on the printer that was not there.
  if (const std::string note = printer.missing_note(); !note.empty()) tg::write_all(STDERR_FILENO, note + "\n");
  return status;
}
