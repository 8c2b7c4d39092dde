// The picture drawn with sixel in a real terminal: the built program runs in xterm
// (as a VT340, which has sixel graphics) on a virtual X display; a screenshot of the
// picture is compared pixel by pixel with the screen model, which the program writes
// to its picture file at the same moment.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/shell.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::on_path;
using test::output_of;
using test::read_picture;
using namespace std::chrono_literals;

// A directory for the test's files, removed when the test is done with it.
struct TempDir {
  fs::path path;
  explicit TempDir(fs::path p) : path(std::move(p)) { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// A child process, ended when the test is done with it.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

pid_t spawn(std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// A screenshot of the X display in the XWD format: the colour of a pixel.
struct Screenshot {
  std::string data;
  std::uint32_t width = 0, height = 0, bytes_per_line = 0, offset = 0;
  bool msb_first = false;
  bool read(const std::string& display) {
    data = output_of("xwd -root -silent -display " + display);
    if (data.size() < 100) return false;
    auto card = [&](int i) {
      const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
      return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    };
    if (card(11) != 32) return false;  // 32 bits per pixel, as Xvfb's 24-bit screen has
    width = card(4), height = card(5), msb_first = card(7) != 0, bytes_per_line = card(12);
    offset = card(0) + card(19) * 12;
    return data.size() >= offset + std::size_t(bytes_per_line) * height;
  }
  // White (the picture's foreground) or not: red, green and blue all bright.
  bool white(int x, int y) const {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + offset + std::size_t(y) * bytes_per_line + 4 * x;
    unsigned r = msb_first ? p[1] : p[2], g = msb_first ? p[2] : p[1], b = msb_first ? p[3] : p[0];
    return r > 128 && g > 128 && b > 128;
  }
};

// Where a screen pixel shows in a cell of `cell` display pixels (at least 8): the first
// display pixel of the ones that show it.
int shown_at(int p, int cell) { return p / 8 * cell + ((p % 8) * cell + 7) / 8; }

// Pixels that differ between the screenshot, with the text area at (ox, oy) and cells
// of cell_w x cell_h, and the picture, in its first pixel rows.
int differences(const Screenshot& shot, const std::vector<bool>& picture, int ox, int oy, int cell_w, int cell_h,
                int pixel_rows) {
  int diff = 0;
  for (int y = 0; y < pixel_rows; ++y)
    for (int x = 0; x < 640; ++x) {
      int sx = ox + shown_at(x, cell_w), sy = oy + shown_at(y, cell_h);
      if (sx >= int(shot.width) || sy >= int(shot.height)) return 640 * 200;
      diff += shot.white(sx, sy) != picture[std::size_t(y) * 640 + x];
    }
  return diff;
}

// On 26 rows the whole picture is one image; on 25 the image leaves the last row to
// characters (an image there would scroll the terminal), so its 24 rows are compared.
class SixelInXterm : public testing::TestWithParam<int> {};

TEST_P(SixelInXterm, PictureOnTheTerminalIsTheScreenModel) {
  const int rows = GetParam(), pixel_rows = rows > 25 ? 200 : 192;
  for (const char* tool : {"Xvfb", "xterm", "xwd", "xdotool"})
    if (!on_path(tool))
      GTEST_SKIP() << tool << " is not installed; scripts/setup.sh installs xvfb, xterm, x11-apps, xdotool";
  TempDir dir(fs::temp_directory_path() / ("toothgn-sixel-" + std::to_string(getpid()) + "-" + std::to_string(rows)));
  std::string picture_file = (dir.path / "picture.png").string();

  // The X server picks a free display and tells its number through a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Child xvfb;
  xvfb.pid = fork();
  if (xvfb.pid == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  std::string display = ":" + number;

  // A 10 x 20 font, so that every screen pixel is at least one pixel of the display.
  Child xterm;
  xterm.pid = spawn({"xterm", "-display", display, "-ti", "vt340", "-fn", "10x20", "-geometry", "80x" + std::to_string(rows) + "+0+0",
                     "-e", "env", "-u", "TOOTHGN_GRAPHICS", "TOOTHGN_PICTURE=" + picture_file, TOOTHGN_BINARY});
  // A screen is up when its text stands on the given row of xterm's white page
  // (before xterm is there the display is black).
  Screenshot shot;
  auto text_on_row = [&](int row) {
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(50ms);
      if (!shot.read(display) || shot.width < 820 || !shot.white(700, 100) || !shot.white(790, 430)) continue;
      int dark = 0;
      for (int y = (row - 1) * 20; y < row * 20 + 6; ++y)
        for (int x = 320; x < 500; ++x) dark += !shot.white(x, y);
      if (dark > 50) return true;
    }
    return false;
  };
  auto keys = [&](const std::string& what) {
    return std::system(("DISPLAY=" + display + " xdotool mousemove 400 200 " + what).c_str()) == 0;
  };
  // The table with its question on row 15; then the boundary radius with its prompt.
  ASSERT_TRUE(text_on_row(15)) << "the program's first screen did not come";
  ASSERT_TRUE(keys("type n"));
  ASSERT_TRUE(keys("key Return"));
  ASSERT_TRUE(text_on_row(23)) << "the boundary radius did not come";
  ASSERT_TRUE(keys("key x"));

  // The picture file comes when the picture's prompt begins to wait, just after the
  // picture was drawn; the terminal may take a moment to show it.
  std::vector<bool> picture;
  for (int i = 0; i < 100 && picture.empty(); ++i) {
    std::this_thread::sleep_for(50ms);
    picture = read_picture(picture_file);  // empty while it is not there or not whole
  }
  ASSERT_EQ(picture.size(), 640u * 200u) << "no picture file";
  int lit = 0;
  for (bool p : picture) lit += p;
  EXPECT_GT(lit, 1000) << "the picture has hardly anything on it";
  int best = 640 * 200;
  for (int i = 0; i < 40 && best > 0; ++i) {
    std::this_thread::sleep_for(100ms);
    if (!shot.read(display)) continue;
    // Where the text area starts depends on xterm's borders: take the best of a few.
    for (int oy = 0; oy <= 6; ++oy)
      for (int ox = 0; ox <= 6; ++ox) best = std::min(best, differences(shot, picture, ox, oy, 10, 20, pixel_rows));
  }
  EXPECT_EQ(best, 0) << "pixels of the terminal's picture that differ from the screen model";
  // The next key: the lists on the text screen, with no trace of the picture's black.
  ASSERT_TRUE(keys("key y"));
  ASSERT_TRUE(text_on_row(1)) << "the lists did not come";
  int black = 0;
  for (int y = 0; y < 500; y += 2)
    for (int x = 0; x < 800; x += 2) black += !shot.white(x, y);
  EXPECT_LT(black, 200 * 250 / 5) << "the picture stayed on the text screen";
}

INSTANTIATE_TEST_SUITE_P(Rows, SixelInXterm, testing::Values(26, 25));

}  // namespace
}  // namespace tg
