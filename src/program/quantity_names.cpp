#include "program/quantity_names.h"

#include <functional>
#include <string_view>

namespace tg {

namespace {

// Every single of the state, in the order State declares them.
constexpr NamedReal reals[] = {
    {"nline", &State::nline}, {"m", &State::m},         {"z", &State::z},         {"alf", &State::alf},
    {"ha", &State::ha},       {"c", &State::c},         {"beta", &State::beta},   {"x", &State::x},
    {"dely", &State::dely},   {"pi", &State::pi},       {"cosA", &State::cosA},   {"sinA", &State::sinA},
    {"tanA", &State::tanA},   {"invA", &State::invA},   {"cosB", &State::cosB},   {"r", &State::r},
    {"rb", &State::rb},       {"rho", &State::rho},     {"zmin", &State::zmin},   {"xcrit", &State::xcrit},
    {"ra", &State::ra},       {"rf", &State::rf},       {"h", &State::h},         {"ry", &State::ry},
    {"cosAy", &State::cosAy}, {"sinAy", &State::sinAy}, {"tanAy", &State::tanAy}, {"Ay", &State::Ay},
    {"invAy", &State::invAy}, {"sy", &State::sy},       {"psiy", &State::psiy},   {"Xi", &State::Xi},
    {"u", &State::u},         {"ac", &State::ac},       {"bc", &State::bc},       {"xr", &State::xr},
    {"yr", &State::yr},       {"phi", &State::phi},     {"Yf", &State::Yf},       {"Xf", &State::Xf},
    {"Rl", &State::Rl},       {"ulo", &State::ulo},     {"uhi", &State::uhi},     {"scale", &State::scale},
    {"ypitch", &State::ypitch}, {"rstep", &State::rstep}, {"Xs", &State::Xs},     {"Ys", &State::Ys},
    {"u0", &State::u0},       {"ustep", &State::ustep}, {"Npk", &State::Npk},     {"Npr", &State::Npr},
    {"Xmin", &State::Xmin},   {"Ymin", &State::Ymin},   {"t1", &State::t1},       {"t2", &State::t2},
    {"t3", &State::t3},       {"vstart", &State::vstart}, {"vend", &State::vend}, {"nv", &State::nv},
    {"vstep", &State::vstep}, {"v", &State::v},         {"I", &State::I},         {"X", &State::X},
    {"Y", &State::Y},         {"iprint", &State::iprint},
};

constexpr NamedPoints point_arrays[] = {
    {"Xpk", &State::Xpk}, {"Ypk", &State::Ypk}, {"Xpr", &State::Xpr}, {"Ypr", &State::Ypr},
    {"Xev", &State::Xev}, {"Yev", &State::Yev}, {"Xlv", &State::Xlv}, {"Ylv", &State::Ylv},
};

}  // namespace

std::span<const NamedReal> named_reals() { return reals; }
std::span<const NamedPoints> named_points() { return point_arrays; }

std::string quantity_name(const State& s, const void* where) {
  if (!where) return {};
  for (const NamedReal& n : reals)
    if (&(s.*n.quantity) == where) return std::string(n.name);
  // A point array is its singles in a row.
  static_assert(sizeof(Points) == Points::size * sizeof(Real));
  const auto* at = static_cast<const unsigned char*>(where);
  for (const NamedPoints& n : point_arrays) {
    const auto* first = reinterpret_cast<const unsigned char*>(&(s.*n.points));
    if (!std::less<>()(at, first) && std::less<>()(at, first + sizeof(Points)))
      return std::string(n.name) + "(" + std::to_string((at - first) / sizeof(Real)) + ")";
  }
  return {};
}

}  // namespace tg
