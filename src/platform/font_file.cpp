#include "platform/font_file.h"

#include <zlib.h>

#include <cstdint>

namespace tg {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// 256 glyphs of 8 bytes each, from `at` on, `stride` bytes apart.
std::optional<Font> glyphs(std::string_view b, std::size_t at, std::size_t stride) {
  if (at > b.size() || (b.size() - at) / stride < 256) return std::nullopt;
  Font f;
  for (std::size_t g = 0; g < 256; ++g)
    for (std::size_t y = 0; y < 8; ++y) f[g][y] = static_cast<std::uint8_t>(b[at + g * stride + y]);
  return f;
}

// A file larger than this is no 8 x 8 console font.
constexpr std::size_t max_font_bytes = 1 << 20;

}  // namespace

std::optional<Font> parse_psf(std::string_view b) {
  // Version 1: magic 36 04, mode, bytes per glyph (one byte per row, width 8).
  if (b.size() >= 4 && b[0] == '\x36' && b[1] == '\x04') {
    if (static_cast<unsigned char>(b[3]) != 8) return std::nullopt;
    return glyphs(b, 4, 8);
  }
  // Version 2: magic 72 b5 4a 86, then version, header size, flags, glyph count,
  // bytes per glyph, height and width, each 32 bits little-endian.
  if (b.size() >= 32 && b.substr(0, 4) == "\x72\xb5\x4a\x86") {
    std::uint32_t header = le32(b, 8), count = le32(b, 16), size = le32(b, 20);
    std::uint32_t height = le32(b, 24), width = le32(b, 28);
    if (width != 8 || height != 8 || size != 8 || count < 256 || header < 32) return std::nullopt;
    return glyphs(b, header, size);
  }
  return std::nullopt;
}

std::optional<Font> load_font(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (!f) return std::nullopt;
  std::string bytes;
  char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0 && bytes.size() <= max_font_bytes)
    bytes.append(buf, static_cast<std::size_t>(n));
  bool ok = n == 0 && bytes.size() <= max_font_bytes;
  gzclose(f);
  if (!ok) return std::nullopt;
  return parse_psf(bytes);
}

}  // namespace tg
