#include "platform/sixel.h"

#include "platform/escapes.h"

namespace tg {

namespace {

// One run of equal sixel characters, with the repeat introducer when that is shorter.
void put_run(std::string& out, char ch, std::size_t count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += ch;
  } else {
    out.append(count, ch);
  }
}

// The sixels of one colour in the band of six rows starting at y0, without the empty
// columns at its end; empty when the colour has no pixel there.
std::string colour_pass(const Bitmap& b, int y0, bool colour) {
  std::string sixels(static_cast<std::size_t>(b.width), '?');
  for (int x = 0; x < b.width; ++x) {
    int bits = 0;
    for (int k = 0; k < 6 && y0 + k < b.height; ++k)
      if (b.at(x, y0 + k) == colour) bits |= 1 << k;
    sixels[x] = static_cast<char>('?' + bits);
  }
  std::size_t end = sixels.find_last_not_of('?');
  std::string out;
  if (end == std::string::npos) return out;
  for (std::size_t i = 0; i <= end;) {
    std::size_t j = i;
    while (j <= end && sixels[j] == sixels[i]) ++j;
    put_run(out, sixels[i], j - i);
    i = j;
  }
  return out;
}

}  // namespace

std::string sixel_image(const Bitmap& b) {
  // Square pixels (the raster attributes "1;1, which every sixel terminal takes over the
  // aspect ratio parameter), the unset ones left alone (each colour is drawn in its own
  // pass), register 0 black and register 1 white, defined here rather than trusted: the
  // VT340's default palette and xterm's differ.
  std::string out = std::string(esc::sixel_begin) + "\"1;1;" + std::to_string(b.width) + ";" + std::to_string(b.height) +
                    "#0;2;0;0;0#1;2;100;100;100";
  for (int y0 = 0; y0 < b.height; y0 += 6) {
    std::string band;
    for (bool colour : {false, true}) {
      std::string pass = colour_pass(b, y0, colour);
      if (pass.empty()) continue;
      if (!band.empty()) band += '$';  // back to the band's start for the next colour
      band += colour ? "#1" : "#0";
      band += pass;
    }
    out += band;
    // The graphics new line goes only between bands: after the last one xterm (with
    // sixel scrolling) moves to a band below the image, which may scroll the terminal.
    if (y0 + 6 < b.height) out += '-';
  }
  out += esc::string_end;
  return out;
}

}  // namespace tg
