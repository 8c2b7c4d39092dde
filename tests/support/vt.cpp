#include "support/vt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "services/cp866.h"

namespace tg::test {

Vt::Vt(int rows, int cols, int cell_h)
    : rows_(rows), cols_(cols), cell_h_(cell_h), cells_(rows, std::vector<char32_t>(cols, U' ')), bottom_(rows) {}

std::string Vt::row(int r) const {
  std::string out;
  int last = cols_;
  while (last > 0 && cells_[r - 1][last - 1] == U' ') --last;
  for (int c = 0; c < last; ++c) append_utf8(out, cells_[r - 1][c]);
  return out;
}

void Vt::scroll_up(int top, int bottom) {
  cells_.erase(cells_.begin() + (top - 1));
  cells_.insert(cells_.begin() + (bottom - 1), std::vector<char32_t>(cols_, U' '));
  if (top == 1 && bottom == rows_) ++scrolls_;
}

void Vt::line_feed() {
  pending_ = false;
  if (row_ == bottom_) scroll_up(top_, bottom_);
  else if (row_ < rows_) ++row_;
}

void Vt::print(char32_t ch) {
  if (pending_) {
    col_ = 1;
    line_feed();
  }
  cells_[row_ - 1][col_ - 1] = ch;
  if (col_ == cols_) pending_ = true;
  else ++col_;
}

// Like xterm: after a sixel image the cursor goes to the row below it, scrolling when
// that row is beyond the screen.
void Vt::sixel_placed(int height_px) {
  int rows = (height_px + cell_h_ - 1) / cell_h_;
  for (int k = 0; k < rows; ++k) {
    if (row_ == rows_) scroll_up(1, rows_);
    else ++row_;
  }
  col_ = 1;
  pending_ = false;
}

void Vt::csi(std::string_view params, char final, bool is_private) {
  std::vector<int> n(1, 0);
  bool given = false;
  for (char c : params) {
    if (c == ';') n.push_back(0);
    else n.back() = n.back() * 10 + (c - '0'), given = true;
  }
  auto arg = [&](std::size_t i, int dflt) { return i < n.size() && n[i] > 0 ? n[i] : dflt; };
  if (is_private) {
    if (params == "25" && (final == 'h' || final == 'l')) shown_ = final == 'h';
    else unknown.push_back("?" + std::string(params) + final);
    return;
  }
  pending_ = false;
  switch (final) {
    case 'H':
      row_ = std::clamp(arg(0, 1), 1, rows_);
      col_ = std::clamp(arg(1, 1), 1, cols_);
      break;
    case 'C': col_ = std::min(cols_, col_ + arg(0, 1)); break;
    case 'K': std::fill(cells_[row_ - 1].begin() + (col_ - 1), cells_[row_ - 1].end(), U' '); break;
    case 'J':
      if (arg(0, 0) == 2) for (auto& r : cells_) std::fill(r.begin(), r.end(), U' ');
      else unknown.push_back(std::string(params) + final);
      break;
    case 'r':
      top_ = given ? arg(0, 1) : 1;
      bottom_ = given ? arg(1, rows_) : rows_;
      row_ = col_ = 1;
      break;
    case 'm': break;
    default: unknown.push_back(std::string(params) + final);
  }
}

void Vt::feed(std::string_view bytes) {
  std::string in = partial_ + std::string(bytes);
  partial_.clear();
  std::size_t i = 0;
  while (i < in.size()) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b == 0x1B) {
      if (i + 1 >= in.size()) break;
      char kind = in[i + 1];
      if (kind == '[') {
        std::size_t j = i + 2;
        bool is_private = j < in.size() && in[j] == '?';
        if (is_private) ++j;
        std::size_t p = j;
        while (j < in.size() && (std::isdigit(static_cast<unsigned char>(in[j])) || in[j] == ';')) ++j;
        if (j >= in.size()) break;
        csi(std::string_view(in).substr(p, j - p), in[j], is_private);
        i = j + 1;
      } else if (kind == 'P' || kind == '_') {  // a sixel or kitty image, up to ESC backslash
        std::size_t end = in.find("\x1b\\", i + 2);
        if (end == std::string::npos) break;
        std::string data = in.substr(i, end + 2 - i);
        images.push_back({data, row_, col_});
        if (kind == 'P') {
          std::size_t q = data.find('"');
          int w = 0, h = 0;
          if (q != std::string::npos) std::sscanf(data.c_str() + q, "\"1;1;%d;%d", &w, &h);
          sixel_placed(h);
        }
        i = end + 2;
      } else {
        unknown.push_back(std::string(1, kind));
        i += 2;
      }
      continue;
    }
    if (b == '\r') { col_ = 1; pending_ = false; ++i; continue; }
    if (b == '\n') { line_feed(); ++i; continue; }
    Utf8Char c = decode_utf8(std::string_view(in).substr(i));
    if (c.len == 0) break;
    print(c.cp);
    i += c.len;
  }
  partial_ = in.substr(i);
}

}  // namespace tg::test
