// The 8 x 8 font of the graphics screen's character cells, code page 866, read at run
// time from the console font that the console-data package installs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/screen.h"

namespace tg {

inline constexpr std::string_view font_path = "/usr/share/consolefonts/alt-8x8.psf.gz";

// The first 256 glyphs of a PSF font (version 1 or 2) of 8 x 8 pixels; nothing when the
// bytes are not such a font.
std::optional<Font> parse_psf(std::string_view bytes);
// The font in a file, gzip-compressed or not; nothing when the file is missing or bad.
std::optional<Font> load_font(const std::string& path);

}  // namespace tg
