#include "outline/generated_tooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/involutes.h"
#include "geometry/points.h"
#include "outline/cutting_simulation.h"
#include "outline/outline.h"
#include "outline/worked_gear.h"

namespace tg {
namespace {

constexpr double pi = std::numbers::pi;

double length(Vec v) { return std::hypot(v.x, v.y); }
Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }

// The outline of the whole gear as segments, its chords close to the curves.
std::vector<test::Segment> fine_segments(const State& s) {
  const Outline o = gear_outline(s, 1e-7);
  const auto poly = outline_polygon(o, 1e-7 * s.m.value());
  std::vector<test::Segment> segments;
  for (std::size_t i = 0; i < poly.size(); ++i) segments.push_back({poly[i], poly[(i + 1) % poly.size()]});
  return segments;
}

const test::Gear some_gears[] = {
    {}, {.x = 0_r}, {.z = 6_r, .x = 0_r}, {.z = 12_r, .x = -.3_r}, {.beta = 15_r},
    {.z = 20_r, .alf = 14.5_r, .x = 0_r}, {.z = 8_r, .alf = 25_r, .x = .5_r}, {.z = 30_r, .x = .2_r},
};

// The rounding's centre runs along the program's lengthened involute: every point of it
// lies at least rho*m from the tooth, and exactly rho*m where the rounding then cuts
// the fillet. (Where the rounding does not fit its rack tooth, only part of its circle
// cuts, and the whole circle would reach the next tooth: those gears are left out.)
TEST(GeneratedTooth, FilletLiesRhoFromTheLengthenedInvolute) {
  for (const test::Gear& g : some_gears) {
    State s = test::worked(g);
    const GeneratedTooth t(s);
    if (t.corner) continue;
    const auto segments = fine_segments(s);
    const double R = t.rho * t.m;
    shortened_involute(s);
    lengthened_involute(s);
    int touching = 0;
    for (Counted loop = involute_sequence(s); loop.next();) {
      involute_point(s, -1);
      // The program's curve lies on the left of the tooth; mirrored onto the right and
      // into the frame on the gear centre.
      const Vec centre{-s.X.value(), s.Y.value() + t.r};
      EXPECT_LT(length(minus(centre, t.centre_path(s.v.value()))), 2e-6 * t.m) << "v=" << s.v.value();
      const double d = test::distance_to_segments(centre, segments);
      EXPECT_GE(d, R - 2e-6 * t.m) << "z=" << t.z << " v=" << s.v.value();
      const double phi = s.v.value();
      if (phi > t.turn(t.u_start) && phi < t.turn(t.u_end)) {
        ++touching;
        EXPECT_NEAR(d, R, 2e-6 * t.m) << "z=" << t.z << " v=" << phi;
      }
    }
    EXPECT_GE(touching, 1) << "z=" << t.z;  // the check met the fillet
  }
}

// Without undercut the fillet touches the flank on the circle of the closed form.
TEST(GeneratedTooth, FormRadiusIsTheClosedFormWithoutUndercut) {
  for (const test::Gear& g : some_gears) {
    const State s = test::worked(g);
    if (!(s.x > s.xcrit)) continue;
    const GeneratedTooth t(s);
    EXPECT_FALSE(t.undercut);
    EXPECT_NEAR(t.form_radius, s.Rl.value(), 1e-6 * s.Rl.value()) << "z=" << t.z << " x=" << t.x;
    EXPECT_LT(length(minus(t.fillet(t.alf), t.flank(t.form_radius))), 1e-9 * t.m);
  }
}

// In an undercut tooth the fillet crosses the flank, below the classic search's end.
TEST(GeneratedTooth, UndercutCrossingFoundToANanometreOfTheModule) {
  struct Case {
    test::Gear gear;
    double form;  // form radius / m
  };
  for (const auto& [gear, form] : {Case{{.x = 0_r}, 4.7256}, Case{{.z = 6_r, .x = 0_r}, 0}}) {
    const State s = test::worked(gear);
    const GeneratedTooth t(s);
    ASSERT_TRUE(t.undercut);
    EXPECT_GT(t.u_start, t.alf);
    EXPECT_LT(length(minus(t.fillet(t.u_start), t.flank(length(t.fillet(t.u_start))))), 1e-9 * t.m);
    EXPECT_LT(t.form_radius, s.Rl.value());  // the classic fillet crosses higher
    if (form) {
      EXPECT_NEAR(t.form_radius / t.m, form, 5e-5);
    }
    // Just above the crossing the fillet lies in the space, just below in the tooth.
    for (double du : {-1e-4, 1e-4}) {
      const Vec p = t.fillet(t.u_start + du);
      EXPECT_EQ(std::atan2(p.x, p.y) > t.half_angle(length(p)), du < 0) << du;
    }
  }
}

// The flank agrees with the program's involute point, and the tip thickness with it.
TEST(GeneratedTooth, TipThicknessFromTheProgramsFlank) {
  State s = test::worked({});
  const GeneratedTooth t(s);
  s.ry = s.ra;
  involute_point(s);
  involute_x(s);
  // The program's involute point is single precision throughout.
  EXPECT_NEAR(t.sa, 2 * t.ra * std::asin(s.Xi.value() / t.ra), 1e-5 * t.sa);
  EXPECT_FALSE(t.pointed);
  EXPECT_EQ(t.top_radius, t.ra);
  EXPECT_EQ(t.root_radius, t.rf);
}

// alf = 25 with c = 0.25: the rounding's centre lies beyond the rack tooth's centre
// line. The two roundings meet there, and that corner cuts a root above rf.
TEST(GeneratedTooth, CornerWhereTheRoundingDoesNotFit) {
  const State s = test::worked({.z = 8_r, .alf = 25_r, .x = .5_r});
  const GeneratedTooth t(s);
  EXPECT_TRUE(t.corner);
  EXPECT_LT(t.u_end, pi / 2);
  EXPECT_GT(t.root_radius, t.rf);
  // The corner lies on the rack tooth's centre line, so its path meets the middle of
  // the space at its lowest, and the fillet's end where the rounding gives way.
  const Vec bottom = t.corner_path(-t.pi_z);
  EXPECT_NEAR(std::atan2(bottom.x, bottom.y), t.pi_z, 1e-12);
  EXPECT_LT(length(minus(t.corner_path(t.phi_corner), t.fillet(t.u_end))), 1e-12 * t.m);
  for (double phi : {-t.pi_z * 1.01, -t.pi_z * 0.99}) EXPECT_GT(length(t.corner_path(phi)), t.root_radius);
  // Its flanks meet below the tip circle.
  EXPECT_TRUE(t.pointed);
  EXPECT_EQ(t.sa, 0);
  EXPECT_LT(t.top_radius, t.ra);
  EXPECT_NEAR(t.half_angle(t.top_radius), 0, 1e-9);
}

TEST(GeneratedTooth, UnsoundGearsAreRefusedWithTheReason) {
  struct Case {
    test::Gear gear;
    const char* why;
  };
  const Case cases[] = {
      {{.z = 1_r}, "fewer than 2 teeth"},
      {{.z = -10_r}, "fewer than 2 teeth"},
      {{.m = -20_r}, "the module is not positive"},
      {{.dely = 2.25_r}, "the tip circle is not outside the root circle"},
      {{.ha = 2.5_r}, "the rack's tip rounding does not reach its flank"},
      {{.z = 10_r, .x = -2.5_r}, "the flanks meet below the form circle"},
      {{.z = 6_r, .x = -1_r}, "the fillet reaches the tip circle"},
      {{.c = -.1_r}, "a negative addendum or clearance coefficient"},
  };
  for (const auto& [gear, why] : cases) {
    State s = test::worked(gear);
    try {
      GeneratedTooth t(s);
      ADD_FAILURE() << "accepted: " << why;
    } catch (const OutlineError& e) {
      EXPECT_STREQ(e.what(), why);
    }
  }
}

}  // namespace
}  // namespace tg
