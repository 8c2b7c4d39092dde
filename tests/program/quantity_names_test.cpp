#include "program/quantity_names.h"

#include <gtest/gtest.h>

#include <set>

namespace tg {
namespace {

TEST(QuantityNames, EachQuantityByItsPlace) {
  State s;
  EXPECT_EQ(quantity_name(s, &s.zmin), "zmin");
  EXPECT_EQ(quantity_name(s, &s.Rl), "Rl");
  EXPECT_EQ(quantity_name(s, &s.m), "m");
  EXPECT_EQ(quantity_name(s, &s.Xpk[3]), "Xpk(3)");
  EXPECT_EQ(quantity_name(s, &s.Ylv[0]), "Ylv(0)");
  EXPECT_EQ(quantity_name(s, &s.Ylv[Points::size - 1]), "Ylv(30)");
  // Not a quantity of this state.
  State other;
  EXPECT_EQ(quantity_name(s, &other.zmin), "");
  EXPECT_EQ(quantity_name(s, nullptr), "");
  EXPECT_EQ(quantity_name(s, &s.table[1].value), "");
}

TEST(QuantityNames, EverySingleOfTheStateOnceUnderItsOwnName) {
  State s;
  std::set<const void*> places;
  std::set<std::string_view> names;
  for (const NamedReal& q : named_reals()) {
    places.insert(&(s.*q.quantity));
    names.insert(q.name);
    EXPECT_EQ(quantity_name(s, &(s.*q.quantity)), q.name);
  }
  EXPECT_EQ(places.size(), named_reals().size());
  EXPECT_EQ(names.size(), named_reals().size());
  // The singles and point arrays fill the state but for its table and the answer.
  std::size_t named = named_reals().size() * sizeof(Real) + named_points().size() * sizeof(Points);
  EXPECT_EQ(named + sizeof(s.table) + sizeof(s.ans), sizeof(State));
}

}  // namespace
}  // namespace tg
