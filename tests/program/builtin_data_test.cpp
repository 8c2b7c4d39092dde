#include "program/builtin_data.h"

#include <gtest/gtest.h>

#include "services/cp866.h"
#include "services/line_input.h"
#include "support/scripted.h"

namespace tg {
namespace {

// The 16 items in order: the eight labels of the table with their values.
TEST(BuiltInData, ReadsTheDefaultTableThenRunsOut) {
  test::ScriptedPlatform p;
  Machine m(p, builtin_data());
  const char* labels[] = {
      "Мogуль                       m=", "Чucлo зубьeв                 z=", "Угoл npoфuля               alf=",
      "Koэфф. выcoты зубa          ha=", "Koэфф. paguaльнoгo зaзopa    c=", "Угoл нaклoнa лuнuu зубa   beta=",
      "Koэфф. cмeщeнuя              x=", "Коэфф.уравнит. смещения   dely=",
  };
  const float values[] = {20, 10, 20, 1, 0.25f, 0, 0.416f, 0};
  for (int i = 0; i < 8; ++i) {
    std::string label = read_data_text(m);
    EXPECT_EQ(label.size(), 31u) << i;
    EXPECT_EQ(label, cp866(labels[i])) << i;
    EXPECT_EQ(read_data_number(m).value(), values[i]) << i;
  }
  try {
    read_data_text(m);
    FAIL() << "a 17th item";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, Err::out_of_data);
  }
  EXPECT_THROW(read_data_number(m), RunError);
}

}  // namespace
}  // namespace tg
