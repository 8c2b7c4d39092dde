// The key decoder fed random bytes: it always makes progress, never reads past its
// input, and waits for more only where more may come.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  for (bool complete : {false, true}) {
    tg::KeyDecoder decoder;
    std::string_view rest = in;
    while (!rest.empty()) {
      tg::Decoded d = decoder.next(rest, complete);
      if (d.kind == tg::Decoded::partial) {
        if (complete) std::abort();  // at the end of input nothing may wait
        break;
      }
      if (d.used == 0 || d.used > rest.size()) std::abort();
      if (d.kind == tg::Decoded::a_key && d.key.ch == 0 && d.key.scan == 0) std::abort();
      rest.remove_prefix(d.used);
    }
  }
  return 0;
}
