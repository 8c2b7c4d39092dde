// The one key decoder: turns the bytes that a terminal (or a file of answers) sends into
// the keys of the key poll. It knows the CSI and SS3 forms with a modifier parameter,
// the "~" codes, the rxvt and Linux console forms, and UTF-8 characters, which become
// their code page 866 characters.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/keys.h"

namespace tg {

struct Decoded {
  enum Kind {
    a_key,    // `key` is the next key
    skip,     // bytes that make no key (an unknown sequence, a character not in code page 866)
    partial,  // the start of a sequence: wait for more bytes
  };
  Kind kind = skip;
  Key key{};
  std::size_t used = 0;  // bytes taken from the front
};

class KeyDecoder {
 public:
  // Decode from the front of `in` (not empty). `complete` says that no more bytes are
  // about to follow, so that a lone Esc, or a cut sequence, is taken as it stands.
  Decoded next(std::string_view in, bool complete);

 private:
  bool after_cr_ = false;  // an LF right after a CR belongs to the same Enter
};

}  // namespace tg
