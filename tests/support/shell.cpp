#include "support/shell.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <png.h>

#include "platform/picture_file.h"

namespace tg::test {

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool on_path(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string terminfo_without_cursor_addressing(const std::string& dir) {
  const std::string name = "toothgn-line-mode";
  const std::string source = dir + "/" + name + ".ti";
  if (FILE* f = std::fopen(source.c_str(), "w")) {
    std::fputs((name + "|a line-mode terminal without cursor addressing,\n"
                       "\tam, cols#80, lines#25, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n").c_str(), f);
    std::fclose(f);
  } else {
    return "";
  }
  return std::system(("tic -o " + quoted(dir) + " " + quoted(source) + " >/dev/null 2>&1").c_str()) == 0 ? name : "";
}

std::vector<bool> read_picture(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str()) || img.width != picture_file_width ||
      img.height != picture_file_height)
    return {};
  img.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> gray(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, gray.data(), 0, nullptr)) return {};
  // Each screen row from the file's rows that repeat it, which must agree.
  std::vector<bool> on(static_cast<std::size_t>(Screen::width) * Screen::height);
  std::vector<bool> seen(Screen::height);
  for (int y = 0; y < picture_file_height; ++y) {
    const int row = screen_row_of(y);
    for (int x = 0; x < Screen::width; ++x) {
      const bool white = gray[static_cast<std::size_t>(y) * picture_file_width + x] != 0;
      auto pixel = on[static_cast<std::size_t>(row) * Screen::width + x];
      if (seen[row] && pixel != white) return {};
      pixel = white;
    }
    seen[row] = true;
  }
  return on;
}

namespace {

// The parts of each cell of a character row that hold ink, as the bits that `bit`
// gives each part (by part row and part column).
template <std::size_t rows, std::size_t cols>
std::vector<unsigned> inked_parts(const std::vector<bool>& on, int row, const unsigned (&bit)[rows][cols]) {
  std::vector<unsigned> cells(80);
  for (int col = 0; col < 80; ++col)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (on[((row - 1) * 8 + y) * 640 + col * 8 + x]) cells[col] |= bit[y / (8 / rows)][x / (8 / cols)];
  return cells;
}

std::string utf8_trimmed(const std::u32string& cells) {
  std::string out;
  for (char32_t c : cells) {
    if (c < 0x80) out += static_cast<char>(c);
    else out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
  }
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

}  // namespace

std::string braille_row(const std::vector<bool>& on, int row) {
  static constexpr unsigned dot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::u32string cells;
  for (unsigned bits : inked_parts(on, row, dot)) cells += bits ? char32_t(0x2800 + bits) : U' ';
  return utf8_trimmed(cells);
}

std::string block_row(const std::vector<bool>& on, int row) {
  // The quarters of a cell: upper left, upper right, lower left, lower right.
  static constexpr unsigned quarter[2][2] = {{1, 2}, {4, 8}};
  // Each set of quarters as the picture it stands for, upper row then lower row.
  static constexpr std::pair<const char*, char32_t> blocks[] = {
      {"....", U' '},      {"#...", U'▘'}, {".#..", U'▝'}, {"##..", U'▀'},
      {"..#.", U'▖'}, {"#.#.", U'▌'}, {".##.", U'▞'}, {"###.", U'▛'},
      {"...#", U'▗'}, {"#..#", U'▚'}, {".#.#", U'▐'}, {"##.#", U'▜'},
      {"..##", U'▄'}, {"#.##", U'▙'}, {".###", U'▟'}, {"####", U'█'}};
  std::u32string cells;
  for (unsigned bits : inked_parts(on, row, quarter)) {
    std::string picture;
    for (unsigned q : {1u, 2u, 4u, 8u}) picture += bits & q ? '#' : '.';
    for (const auto& [shape, ch] : blocks)
      if (picture == shape) cells += ch;
  }
  return utf8_trimmed(cells);
}

}  // namespace tg::test
