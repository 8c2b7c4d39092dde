#include "geometry/quantities.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "geometry/gear.h"

namespace tg {
namespace {

using test::Gear;
using test::sig;

struct Expected {
  const char* name;
  Real State::*field;
  double value;  // to 7 significant digits
};

State worked(const Gear& g) {
  State s;
  test::fill_table(s, g);
  working_quantities(s);
  tooth_radii(s);
  return s;
}

void expect_all(const State& s, std::initializer_list<Expected> cases) {
  for (const Expected& e : cases) EXPECT_EQ(sig(s.*e.field, 7), e.value) << e.name;
}

TEST(QuantitiesTest, BuiltInTable) {
  State s = worked(Gear{});
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s.pi.value()), 0x40490FDAu);
  expect_all(s, {{"alf", &State::alf, 0.3490658},   {"cosA", &State::cosA, 0.9396926},
                 {"sinA", &State::sinA, 0.3420201}, {"tanA", &State::tanA, 0.3639702},
                 {"invA", &State::invA, 0.01490438}, {"r", &State::r, 100},
                 {"rb", &State::rb, 93.96926},      {"rho", &State::rho, 0.3799508},
                 {"zmin", &State::zmin, 17.09727},  {"xcrit", &State::xcrit, 0.4151112},
                 {"ra", &State::ra, 128.32},        {"rf", &State::rf, 83.32},
                 {"h", &State::h, 45.00001}});
  // Without a helix angle the conversion is skipped: tanA is TAN(alf), cosB stays 0.
  EXPECT_EQ(s.tanA.value(), Real(TAN(s.alf)).value());
  EXPECT_EQ(s.cosB.value(), 0);
  EXPECT_EQ(s.beta.value(), 0);
}

TEST(QuantitiesTest, HelicalGearIsWorkedInTheTransverseSection) {
  State s = worked(Gear{.beta = 15_r});
  expect_all(s, {{"m", &State::m, 20.70552},       {"ha", &State::ha, 0.9659258},
                 {"c", &State::c, 0.2414815},      {"alf", &State::alf, 0.3603563},
                 {"tanA", &State::tanA, 0.3768097}, {"r", &State::r, 103.5276},
                 {"rb", &State::rb, 96.87817},     {"xcrit", &State::xcrit, 0.3442649},
                 {"beta", &State::beta, 0.2617994}, {"x", &State::x, 0.416},
                 {"h", &State::h, 45.00001}});
  // The table keeps the values as entered.
  const float entered[] = {20, 10, 20, 1, .25f, 15, .416f, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.table[static_cast<std::size_t>(i) + 1].value.value(), entered[i]);
}

TEST(QuantitiesTest, FractionalTeethEnterUnrounded) {
  State s = worked(Gear{.z = 10.5_r});
  EXPECT_EQ(s.r.value(), 105);
  EXPECT_EQ(sig(s.ra, 7), 133.32);
}

struct Fault {
  const char* what;
  Gear gear;
  Err expected;
};

TEST(QuantitiesTest, DegenerateInputsEndTheRun) {
  const Fault faults[] = {
      {"alf = 0: 2 / sinA^2", Gear{.alf = 0_r}, Err::division_by_zero},
      {"alf = 90: c / (1 - sinA)", Gear{.alf = 90_r}, Err::division_by_zero},
      {"sinA rounds to 1", Gear{.alf = 89.99_r}, Err::division_by_zero},
      {"alf = 90, c = 0: 0 / 0", Gear{.alf = 90_r, .c = 0_r}, Err::overflow},
      {"ha = 0: zmin = 0, 0 / 0", Gear{.ha = 0_r}, Err::overflow},
      {"r beyond the single range", Gear{.m = 1e38_r}, Err::overflow},
  };
  for (const Fault& f : faults) {
    State s;
    test::fill_table(s, f.gear);
    try {
      working_quantities(s);
      ADD_FAILURE() << f.what << ": no fault";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, f.expected) << f.what;
    }
  }
}

}  // namespace
}  // namespace tg
