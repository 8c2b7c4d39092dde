#include "support/shell.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>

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

std::vector<bool> read_picture(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str()) || img.width != 640 || img.height != 200) return {};
  img.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> gray(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, gray.data(), 0, nullptr)) return {};
  std::vector<bool> on(gray.size());
  for (std::size_t i = 0; i < gray.size(); ++i) on[i] = gray[i] != 0;
  return on;
}

}  // namespace tg::test
