#include "platform/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

#include "platform/messages.h"

namespace tg {

namespace {

// libpng reports its errors through a callback that must not return; keep the text
// and jump back.
struct PngFailure {
  std::string text;
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  static_cast<PngFailure*>(png_get_error_ptr(png))->text = message;
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// A packed row: one bit a pixel, eight to a byte.
constexpr int pixels_per_byte = 8;
constexpr int row_bytes = Screen::width / pixels_per_byte;

// The packed rows of the screen, the leftmost pixel in the high bit.
std::vector<png_byte> packed_rows(const Screen& s) {
  std::vector<png_byte> bits(static_cast<std::size_t>(row_bytes) * Screen::height, 0);
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x)
      if (s.pixel(x, y))
        bits[static_cast<std::size_t>(y) * row_bytes + x / pixels_per_byte] |= 0x80 >> (x % pixels_per_byte);
  return bits;
}

// The PNG stream of the rows; false when libpng failed. Kept apart so that the jump
// back from the error callback crosses no object with a destructor.
bool encode(png_structp png, png_infop info, std::FILE* f, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, picture_file_width, picture_file_height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string write_picture(const Screen& s, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::strerror(errno);
  std::vector<png_byte> bits = packed_rows(s);
  std::vector<png_bytep> rows(picture_file_height);
  for (int y = 0; y < picture_file_height; ++y)
    rows[y] = &bits[static_cast<std::size_t>(screen_row_of(y)) * row_bytes];

  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return std::strerror(ENOMEM);
  }
  bool encoded = encode(png, info, f, rows.data());
  png_destroy_write_struct(&png, &info);
  bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  int flush_errno = errno;
  bool closed = std::fclose(f) == 0;
  if (!encoded) return failure.text;
  if (!flushed || !closed) return std::strerror(flushed ? errno : flush_errno);
  return {};
}

std::string PictureFile::at_wait(const Screen& s) const {
  if (s.mode() != Screen::graphics || path_.empty()) return {};
  const std::string failure = write_picture(s, path_);
  if (failure.empty()) return {};
  return std::string(messages::picture_failed) + path_ + ": " + failure;
}

}  // namespace tg
