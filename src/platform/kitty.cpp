#include "platform/kitty.h"

#include <zlib.h>

namespace tg {

std::string base64(const std::string& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    unsigned v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string kitty_delete() { return "\x1b_Ga=d,d=I,i=1,q=2\x1b\\"; }

std::string kitty_image(const Bitmap& b, int cols, int rows) {
  std::string rgb;
  rgb.reserve(b.on.size() * 3);
  for (std::uint8_t p : b.on) rgb.append(3, p ? '\xff' : '\0');
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rgb.data()),
            static_cast<uLong>(rgb.size()), 6);
  packed.resize(size);
  std::string data = base64(packed);

  // The payload goes in chunks of at most 4096 bytes; the first carries the keys.
  std::string out = kitty_delete();
  const std::string keys = "a=T,f=24,o=z,i=1,q=2,C=1,s=" + std::to_string(b.width) + ",v=" +
                           std::to_string(b.height) + ",c=" + std::to_string(cols) +
                           ",r=" + std::to_string(rows);
  for (std::size_t at = 0; at < data.size() || at == 0; at += 4096) {
    bool more = at + 4096 < data.size();
    out += "\x1b_G";
    if (at == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, 4096);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace tg
