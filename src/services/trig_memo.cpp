#include "services/trig_memo.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tg::detail {

namespace {

// Places of each thread's memory of each function: the fillet's angles of a few
// pressure angles fit many times over, and an angle that is asked once (of an
// undercut gear, whose fillet starts where its boundary search ended) takes the place
// of another only now and then. Thirty-two and forty-eight kilobytes a thread.
constexpr int place_bits = 10;
constexpr std::size_t places = std::size_t{1} << place_bits;

// The place of an angle: the bits of the double nearest to it, mixed by Fibonacci
// hashing so that neighbouring angles spread over the places. (Its own ten bytes,
// read as integers, would first be stored and read back whole, which the processor
// cannot forward.)
std::size_t place_of(long double x) {
  const std::uint64_t key = std::bit_cast<std::uint64_t>(static_cast<double>(x));
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - place_bits));
}

// An empty place holds the angle 0, which is never remembered (it lies within π/4).
struct SinCosPlace {
  long double x = 0, s = 0, c = 0;
};
struct TanPlace {
  long double x = 0, t = 0;
};
thread_local SinCosPlace sincos_places[places];
thread_local TanPlace tan_places[places];

}  // namespace

void remembered_sincos_beyond(long double x, long double* s, long double* c) {
  SinCosPlace& p = sincos_places[place_of(x)];
  if (p.x != x) {
    sincosl(x, &p.s, &p.c);
    p.x = x;
  }
  *s = p.s;
  *c = p.c;
}

long double remembered_tan_beyond(long double x) {
  TanPlace& p = tan_places[place_of(x)];
  if (p.x != x) {
    p.t = tanl(x);
    p.x = x;
  }
  return p.t;
}

}  // namespace tg::detail
