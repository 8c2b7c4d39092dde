#include "support/binary.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tg::test {

namespace {

// The child's exit status as a shell gives it (128 + the signal that ended it); a
// child that has not ended within two seconds of its output's end is killed.
int reaped(pid_t pid) {
  int st = 0;
  for (int i = 0; i < 100 && waitpid(pid, &st, WNOHANG) == 0; ++i) usleep(20000);
  if (waitpid(pid, &st, WNOHANG) == 0) { kill(pid, SIGKILL); waitpid(pid, &st, 0); }
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

}  // namespace

Process run_binary(const std::string& input,
                   const std::vector<std::pair<std::string, std::string>>& env) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    execl(TOOTHGN_BINARY, TOOTHGN_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  Process p;
  std::size_t sent = 0;
  bool in_open = true;
  if (input.empty()) { close(in[1]); in_open = false; }
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in_open ? in[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, 10000) <= 0) break;  // a hung program fails the test, it does not hang it
    if (fds[1].revents & (POLLOUT | POLLERR)) {
      ssize_t n = write(in[1], input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 || sent == input.size()) { close(in[1]); in_open = false; }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buf[8192];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      p.out.append(buf, static_cast<std::size_t>(n));
    }
  }
  if (in_open) close(in[1]);
  close(out[0]);
  p.status = reaped(pid);
  return p;
}

namespace {

// Whether the output ends in a whole snapshot: its heading, then the 25 rows.
bool snapshot_complete(const std::string& out, std::size_t waits_seen) {
  std::size_t at = 0, count = 0, last = std::string::npos;
  while ((at = out.find("=== screen ", at)) != std::string::npos) last = at++, ++count;
  if (count <= waits_seen || last == std::string::npos) return false;
  std::size_t lines = 0;
  for (std::size_t i = last; i < out.size(); ++i) lines += out[i] == '\n';
  return lines >= 26;
}

}  // namespace

TerminalProcess run_binary_on_pty(const std::vector<std::string>& answers,
                                  const std::vector<std::pair<std::string, std::string>>& env,
                                  const std::vector<std::string>& unset, int quiet_ms) {
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    for (const std::string& k : unset) unsetenv(k.c_str());
    execl(TOOTHGN_BINARY, TOOTHGN_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  TerminalProcess p;
  std::size_t answered = 0;
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, quiet_ms) <= 0) break;
    char buf[8192];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // the program has ended: the terminal is closed (EIO)
    p.out.append(buf, static_cast<std::size_t>(n));
    if (!snapshot_complete(p.out, answered)) continue;
    termios mode{};
    tcgetattr(master, &mode);
    p.line_mode_kept = p.line_mode_kept && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
    if (answered < answers.size()) {
      std::string line = answers[answered] + "\n";
      if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    } else {
      char eof = static_cast<char>(mode.c_cc[VEOF]);
      if (write(master, &eof, 1) != 1) break;
    }
    ++answered;
  }
  close(master);
  p.status = reaped(pid);
  return p;
}

}  // namespace tg::test
