#include "support/binary.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tg::test {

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
  int st = 0;
  for (int i = 0; i < 100 && waitpid(pid, &st, WNOHANG) == 0; ++i) usleep(20000);
  if (waitpid(pid, &st, WNOHANG) == 0) { kill(pid, SIGKILL); waitpid(pid, &st, 0); }
  p.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return p;
}

}  // namespace tg::test
