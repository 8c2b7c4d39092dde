#include "platform/outline_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "outline/csv.h"
#include "outline/dxf.h"
#include "outline/svg.h"
#include "program/texts.h"

namespace tg {

namespace {

// Permissions of a new file before the umask, as for any file a program creates.
constexpr mode_t new_file_mode = 0666;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Writes every byte, across short writes and interruptions.
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string outline_file_text(const State& s, const std::string& path) {
  const std::string ext = lower(std::filesystem::path(path).extension().string());
  if (ext != ".svg" && ext != ".dxf" && ext != ".csv") throw OutlineError("the name does not end in .svg, .dxf or .csv");
  const Outline o = gear_outline(s);
  if (ext == ".svg") return svg_text(o);
  if (ext == ".dxf") return dxf_text(o);
  return csv_text(o);
}

std::string write_whole_file(const std::string& path, const std::string& text) {
  const std::filesystem::path target(path);
  if (target.filename().empty()) return std::strerror(EISDIR);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::strerror(errno);
  temp = name.data();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, new_file_mode & ~mask) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  int failure = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return std::strerror(failure);
  }
  // The rename itself reaches the disc with the directory.
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

std::string write_outline(const State& s, const std::string& path) {
  std::string text;
  try {
    text = outline_file_text(s, path);
  } catch (const OutlineError& e) {
    return e.what();
  }
  return write_whole_file(path, text);
}

std::string outline_at_picture(const State& s, const std::string& path) {
  if (path.empty()) return "";
  const std::string failure = write_outline(s, path);
  return failure.empty() ? "" : std::string(texts::outline_failed) + path + ": " + failure;
}

}  // namespace tg
