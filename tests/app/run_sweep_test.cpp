// Whole runs over a few thousand parameter sets drawn from a fixed seed: every run ends
// in time with one of the defined endings and never indexes outside the point arrays;
// ordinary gears also give a physically sound tooth.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>

#include "app/run.h"
#include "support/scripted.h"

namespace tg {
namespace {

struct Gear {
  double m, z, alf, ha, c, beta, x, dely;
};

std::string describe(const Gear& g) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "m=%.7g z=%.7g alf=%.7g ha=%.7g c=%.7g beta=%.7g x=%.7g dely=%.7g",
                g.m, g.z, g.alf, g.ha, g.c, g.beta, g.x, g.dely);
  return buf;
}

// The answers that enter the gear row by row, go on, pass the three key waits and
// decline printing.
std::string answers(const Gear& g) {
  std::string keys;
  const double v[8] = {g.m, g.z, g.alf, g.ha, g.c, g.beta, g.x, g.dely};
  for (int row = 0; row < 8; ++row) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "k\n%d\n%.7g\n", row + 1, v[row]);
    keys += buf;
  }
  return keys + "n\n\n\n\n0\n";
}

// Any value: zero, negative, tiny, huge or fractional.
double wild(std::mt19937& rng, double lo, double hi) {
  std::uniform_real_distribution<double> u(0, 1);
  double pick = u(rng);
  if (pick < 0.08) return 0;
  if (pick < 0.16) return -std::pow(10.0, 6 * u(rng) - 3);
  if (pick < 0.22) return std::pow(10.0, 30 * u(rng) + 6);   // huge
  if (pick < 0.28) return std::pow(10.0, -30 * u(rng) - 6);  // tiny
  return lo + (hi - lo) * u(rng);
}

Gear wild_gear(std::mt19937& rng) {
  return {wild(rng, 0.1, 50), wild(rng, 1, 300), wild(rng, 1, 89), wild(rng, 0, 2), wild(rng, 0, 1),
          wild(rng, 0, 60), wild(rng, -2, 2), wild(rng, 0, 1)};
}

// 20 <= z <= 200, alf 14.5 .. 25, ha = 1, c 0.2 .. 0.35, |x| <= 1, beta 0 .. 40, dely 0 .. 0.1.
Gear ordinary_gear(std::mt19937& rng) {
  auto in = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  return {in(0.5, 40), std::floor(in(20, 201)), in(14.5, 25), 1, in(0.2, 0.35), in(0, 40), in(-1, 1), in(0, 0.1)};
}

const std::regex stop_report("^\r\n\r\nSTOP in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
const std::regex error_report("^\r\n([A-Za-z/ ]+) in module TOOTHGN  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");

struct Outcome {
  int status;
  std::string out;
  State s;
};

Outcome run_gear(const Gear& g) {
  test::ScriptedPlatform p(answers(g));
  Outcome o{0, {}, {}};
  auto start = std::chrono::steady_clock::now();
  o.status = run(p, o.s);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(1)) << describe(g);
  o.out = p.out;
  return o;
}

// One of the defined endings with its exit status, and never an index outside the arrays.
void expect_defined_ending(const Outcome& o, const Gear& g) {
  std::smatch error;
  if (std::regex_match(o.out, stop_report)) {
    EXPECT_EQ(o.status, 0) << describe(g);
  } else if (std::regex_match(o.out, error, error_report)) {
    EXPECT_EQ(o.status, 1) << describe(g);
    EXPECT_NE(error[1], "Subscript out of range") << describe(g);
    EXPECT_NE(error[1], "End of input") << describe(g);
  } else {
    ADD_FAILURE() << "no defined ending for " << describe(g) << ": " << o.out;
  }
  EXPECT_LE(o.s.Npr.value(), 31.0f) << describe(g);
  EXPECT_LE(o.s.Npk.value(), 31.0f) << describe(g);
}

TEST(RunSweep, WildParametersAlwaysEndCleanly) {
  std::mt19937 rng(20261222);
  int stopped = 0;
  for (int i = 0; i < 2000; ++i) {
    Gear g = wild_gear(rng);
    Outcome o = run_gear(g);
    expect_defined_ending(o, g);
    stopped += o.status == 0;
    if (HasFailure()) return;
  }
  EXPECT_GT(stopped, 100);  // the sweep reaches the end of the run, not only early faults
}

TEST(RunSweep, OrdinaryGearsGiveASoundTooth) {
  std::mt19937 rng(8);
  for (int i = 0; i < 1500; ++i) {
    Gear g = ordinary_gear(rng);
    Outcome o = run_gear(g);
    const State& s = o.s;
    ASSERT_TRUE(std::regex_match(o.out, stop_report)) << describe(g) << ": " << o.out;
    EXPECT_LE(s.rb.value(), s.Rl.value()) << describe(g);
    EXPECT_LT(s.Rl.value(), s.ra.value()) << describe(g);
    // The sampled flank points run outwards: Y rises and |X| falls with the index.
    for (int k = 3; k < s.Npr.value(); k += 2) {
      EXPECT_GT(s.Ypr[k].value(), s.Ypr[k - 2].value()) << describe(g) << " index " << k;
      EXPECT_LT(std::fabs(s.Xpr[k].value()), std::fabs(s.Xpr[k - 2].value())) << describe(g) << " index " << k;
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tg
