#include "platform/kitty.h"

#include <zlib.h>

#include "platform/escapes.h"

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

// a=d,d=I: delete the image of id i=1 with its placements; q=2: no answer either way.
std::string kitty_delete() { return std::string(esc::kitty_begin) + "a=d,d=I,i=1,q=2" + std::string(esc::string_end); }

std::string kitty_image(const Bitmap& b, int cols, int rows) {
  std::string rgb;
  rgb.reserve(b.on.size() * 3);
  for (std::uint8_t p : b.on) rgb.append(3, p ? '\xff' : '\0');
  // zlib at its default level; should it fail (out of memory), the pixels go as they are.
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::string packed(size, '\0');
  bool compressed = compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rgb.data()),
                              static_cast<uLong>(rgb.size()), Z_DEFAULT_COMPRESSION) == Z_OK;
  packed.resize(size);
  std::string data = base64(compressed ? packed : rgb);

  // The payload goes in chunks of at most 4096 bytes, the protocol's limit; the first
  // carries the keys.
  constexpr std::size_t chunk = 4096;
  std::string out = kitty_delete();
  // a=T: transmit and show; f=24: RGB; o=z: zlib-compressed; i=1: the one image id;
  // q=2: no answer; C=1: the cursor stays; s, v: pixels; c, r: the cells it covers.
  const std::string keys = std::string(compressed ? "a=T,f=24,o=z," : "a=T,f=24,") + "i=1,q=2,C=1,s=" +
                           std::to_string(b.width) + ",v=" + std::to_string(b.height) + ",c=" + std::to_string(cols) +
                           ",r=" + std::to_string(rows);
  for (std::size_t at = 0; at < data.size() || at == 0; at += chunk) {
    bool more = at + chunk < data.size();
    out += esc::kitty_begin;
    if (at == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, chunk);
    out += esc::string_end;
  }
  return out;
}

}  // namespace tg
