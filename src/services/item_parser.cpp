#include "services/item_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace tg {

namespace {

constexpr std::size_t significant_digits = 18;
constexpr long long exponent_cap = 10'000'000;  // far beyond any finite value

bool followed_by_comma_or_end(std::string_view line, std::size_t at) {
  return at >= line.size() || line[at] == ',';
}

// The characters of a number one by one, with the blanks, tabs, line feeds and
// carriage returns left out. -1 stands for the end of the line.
class NumberChars {
 public:
  NumberChars(std::string_view line, std::size_t pos) : line_(line), pos_(pos) { skip(); }
  int peek() const { return pos_ < line_.size() ? static_cast<unsigned char>(line_[pos_]) : -1; }
  void take() {
    ++pos_;
    skip();
  }
  std::size_t pos() const { return pos_; }

 private:
  void skip() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\n' ||
                                   line_[pos_] == '\r'))
      ++pos_;
  }
  std::string_view line_;
  std::size_t pos_;
};

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// What was read of a number: its significant digits D (at most 18, no leading zero)
// and the power of ten, so that the magnitude is D x 10^power.
struct Scanned {
  bool negative = false;
  std::string digits;
  long long power = 0;
  bool point = false, exponent = false;
  int type = 0;  // the type character, or 0
};

void add_digit(Scanned& s, int c) {
  if (s.digits.empty() && c == '0') {
    if (s.point) --s.power;  // a leading zero behind the point
    return;
  }
  if (s.digits.size() < significant_digits) {
    s.digits += static_cast<char>(c);
    if (s.point) --s.power;
  } else if (!s.point) {
    ++s.power;  // a digit beyond the 18th only scales the value
  }
}

Scanned scan(NumberChars& in) {
  Scanned s;
  if (in.peek() == '+' || in.peek() == '-') {
    s.negative = in.peek() == '-';
    in.take();
  }
  for (;; in.take()) {
    if (is_digit(in.peek()))
      add_digit(s, in.peek());
    else if (in.peek() == '.' && !s.point)
      s.point = true;
    else
      break;
  }
  int c = in.peek();
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    s.exponent = true;
    in.take();
    bool minus = false;
    if (in.peek() == '+' || in.peek() == '-') {
      minus = in.peek() == '-';
      in.take();
    }
    long long e = 0;
    for (; is_digit(in.peek()); in.take()) e = std::min(e * 10 + (in.peek() - '0'), exponent_cap);
    s.power += minus ? -e : e;
  }
  c = in.peek();
  if (c == '!' || c == '#' || c == '%' || c == '&') {
    s.type = c;
    in.take();
  }
  return s;
}

// The decimal D x 10^power, correctly rounded to the extended format.
long double extended_value(const Scanned& s) {
  if (s.digits.empty()) return 0;
  std::string text = s.digits + "e" + std::to_string(s.power);
  long double v = std::strtold(text.c_str(), nullptr);
  return s.negative ? -v : v;
}

bool type_suits(const Scanned& s, long double v) {
  using Integer = std::numeric_limits<std::int16_t>;
  using Long = std::numeric_limits<std::int32_t>;
  if (s.type == '%') return !s.point && !s.exponent && v >= Integer::min() && v <= Integer::max();
  if (s.type == '&') return !s.point && !s.exponent && v >= Long::min() && v <= Long::max();
  return true;
}

}  // namespace

Item<std::string> parse_text(std::string_view line, std::size_t pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\n')) ++pos;
  Item<std::string> item;
  if (pos < line.size() && line[pos] == '"') {
    std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      item.value = line.substr(pos + 1);
      item.end = line.size();
    } else {
      item.value = line.substr(pos + 1, close - pos - 1);
      item.end = close + 1;
      while (item.end < line.size() && line[item.end] == ' ') ++item.end;
    }
  } else {
    std::size_t comma = line.find(',', pos);
    item.end = comma == std::string_view::npos ? line.size() : comma;
    std::string_view text = line.substr(pos, item.end - pos);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    item.value = text;
  }
  item.ok = followed_by_comma_or_end(line, item.end);
  return item;
}

Item<Real> parse_number(std::string_view line, std::size_t pos) {
  NumberChars in(line, pos);
  Scanned s = scan(in);
  Item<Real> item;
  item.end = in.pos();
  long double v = extended_value(s);
  double d = static_cast<double>(v);
  float f = static_cast<float>(d);
  if (!type_suits(s, v))
    item.fault = Err::type_mismatch;
  else if (!std::isfinite(v) || !std::isfinite(d) || !std::isfinite(f))
    item.fault = Err::overflow;
  else
    item.value = Real::exact(f);
  item.ok = item.fault == Err::none && followed_by_comma_or_end(line, item.end);
  return item;
}

}  // namespace tg
