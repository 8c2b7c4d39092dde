#include "platform/terminal_platform.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

#include "program/texts.h"
#include "platform/picture_file.h"
#include "platform/terminal_io.h"

namespace tg {

namespace {

using Clock = std::chrono::steady_clock;

// How long a lone Esc waits for the rest of a sequence, and the terminal for its answers.
constexpr auto sequence_gap = std::chrono::milliseconds(30);
constexpr auto probe_budget = std::chrono::milliseconds(500);

int ms_until(Clock::time_point t) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) + 1 : 0;
}

std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

TerminalPlatform::TerminalPlatform(int in_fd, int out_fd, PrinterDevice& printer)
    : in_(in_fd), out_(out_fd), printer_(printer), env_(GraphicsEnv::from_environment()) {
  picture_path_ = configured_picture_path();
  taken_ = take_terminal(in_, out_);
  probe();
  configure();
  // The terminal's present lines go up into its scrollback, out of the screen's way.
  int rows = painter_.display().rows;
  write_all(out_, cursor_to(rows, 1) + std::string(static_cast<std::size_t>(rows), '\n'));
}

TerminalPlatform::~TerminalPlatform() { give_back(); }

void TerminalPlatform::give_back() {
  if (taken_) {
    give_back_terminal(std::string("\x1b[0m\x1b[?25h") + (line_open_ ? "\r\n" : ""));
    taken_ = false;
  }
  for (const std::string& e : later_errors_) write_all(STDERR_FILENO, e + "\n");
  later_errors_.clear();
}

// Asks for the device attributes (and the cell size when the window size has no
// pixels) and reads the answers until the attributes came or the budget is spent.
// Keys typed meanwhile stay in the input.
void TerminalPlatform::probe() {
  if (graphics_setting(env_.setting) == Graphics::text || !taken_) return;
  WindowSize ws = window_size(out_);
  if (!write_all(out_, probe_queries(ws.xpixel == 0 || ws.ypixel == 0))) return;
  auto deadline = Clock::now() + probe_budget;
  while (!answers_.attributes && Clock::now() < deadline) {
    if (!read_input(ms_until(deadline))) break;
    take_answers(pending_, answers_);
  }
}

void TerminalPlatform::configure() {
  WindowSize ws = window_size(out_);
  Display d;
  if (ws.rows > 0 && ws.cols > 0) d.rows = ws.rows, d.cols = ws.cols;
  if (ws.xpixel > 0 && ws.ypixel > 0 && ws.rows > 0 && ws.cols > 0) {
    d.cell_w = ws.xpixel / ws.cols;
    d.cell_h = ws.ypixel / ws.rows;
  } else {
    d.cell_w = answers_.cell_w;
    d.cell_h = answers_.cell_h;
  }
  d.graphics = choose_graphics(env_, answers_);
  d.cells = terminal_cell_view(env_.setting, env_.term);
  painter_.set_display(d);
  repaint_ = true;
}

void TerminalPlatform::look_at_signals() {
  SignalEvents ev = take_signal_events();
  if (ev.resized || ev.continued) configure();
}

void TerminalPlatform::update(const Screen& screen) {
  look_at_signals();
  // The cursor's showing is no change of the screen's version: compare it as well.
  if (!repaint_ && screen.version() == painted_ && screen.cursor_shown() == painted_cursor_) return;
  write_all(out_, painter_.paint(screen));
  painted_ = screen.version();
  painted_cursor_ = screen.cursor_shown();
  repaint_ = false;
  // A signal that ends the run leaves the shell on the row below the cursor.
  set_signal_restore("\x1b[r\x1b[0m\x1b[?25h" + cursor_to(screen.row(), 1) + "\r\n");
}

void TerminalPlatform::waiting(const Screen& screen) {
  update(screen);
  std::string failure = picture_at_wait(screen, picture_path_);
  if (failure.empty()) return;
  // On the terminal itself the line would break into the screen: it waits for the end.
  if (isatty(STDERR_FILENO)) later_errors_.push_back(failure);
  else write_all(STDERR_FILENO, failure + "\n");
}

bool TerminalPlatform::read_input(int timeout_ms) {
  if (gone_) return false;
  pollfd p{in_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeout_ms);
  if (ready <= 0) return true;
  char buf[4096];
  ssize_t n = ::read(in_, buf, sizeof buf);
  if (n > 0) {
    pending_.append(buf, static_cast<std::size_t>(n));
    last_byte_ = Clock::now();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    gone_ = true;  // hung up
  }
  return !gone_;
}

void TerminalPlatform::decode() {
  Answers before = answers_;
  take_answers(pending_, answers_);  // a late answer is no key
  if (answers_.sixel != before.sixel || answers_.cell_w != before.cell_w || answers_.cell_h != before.cell_h)
    configure();
  bool complete = gone_ || Clock::now() - last_byte_ >= sequence_gap;
  while (!pending_.empty()) {
    Decoded d = decoder_.next(pending_, complete);
    if (d.kind == Decoded::partial) return;
    if (d.kind == Decoded::a_key) keys_.push_back(d.key);
    pending_.erase(0, d.used);
  }
}

std::optional<Key> TerminalPlatform::poll_key() {
  if (keys_.empty()) {
    read_input(0);
    decode();
  }
  // While the terminal is too small the keys wait, like the program.
  if (keys_.empty() || painter_.too_small()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void TerminalPlatform::wait_for_key() {
  if (!keys_.empty() && !painter_.too_small()) return;
  if (gone_) throw EndOfInput{};
  // No timeout, except the short one that tells a lone Esc from a sequence.
  int timeout = pending_.empty() ? -1 : ms_until(last_byte_ + sequence_gap);
  pollfd p[2] = {{in_, POLLIN, 0}, {signal_fd(), POLLIN, 0}};
  int ready = ::poll(p, signal_fd() >= 0 ? 2 : 1, timeout);
  if (ready > 0 && (p[1].revents & POLLIN)) look_at_signals();
  if (ready > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) read_input(0);
  decode();
  if (gone_ && keys_.empty()) throw EndOfInput{};
}

void TerminalPlatform::bell() { write_all(out_, "\a"); }

void TerminalPlatform::ending(const Screen& screen) {
  update(screen);
  write_all(out_, painter_.report_position(screen) + "\x1b[?25h");
}

void TerminalPlatform::write_stdout(std::string_view bytes) {
  if (bytes.empty()) return;
  write_all(out_, bytes);
  line_open_ = bytes.back() != '\n';
}

}  // namespace tg
