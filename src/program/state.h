// The program-wide variables of one run. Every phase reads and writes them here; they
// start at 0 (texts empty) and live for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/real.h"

namespace tg {

// A point array: 31 reals, indices 0 to 30. Indexing outside ends the run.
class Points {
 public:
  static constexpr int size = 31;

  Real& operator[](int i) {
    if (i < 0 || i >= size) raise(Err::subscript_out_of_range);
    return v_[static_cast<std::size_t>(i)];
  }
  Real operator[](int i) const {
    if (i < 0 || i >= size) raise(Err::subscript_out_of_range);
    return v_[static_cast<std::size_t>(i)];
  }

 private:
  std::array<Real, size> v_{};
};

struct ParameterRow {
  std::string label;  // code page 866, 31 characters
  Real value;
};

struct State {
  // Parameter table and correction dialogue. The table has room for rows 0 to 10;
  // rows 1 to 8 are the parameters.
  std::array<ParameterRow, 11> table{};
  std::string ans;
  Real nline;

  // Working quantities.
  Real m, z, alf, ha, c, beta, x, dely;
  Real pi, cosA, sinA, tanA, invA, cosB, r, rb, rho, zmin, xcrit;
  Real ra, rf, h;

  // The involute point and the transitional-curve point.
  Real ry, cosAy, sinAy, tanAy, Ay, invAy, sy, psiy, Xi;
  Real u, ac, bc, xr, yr, phi, Yf, Xf;

  // Boundary radius.
  Real Rl, ulo, uhi;

  // Drawing.
  Real scale, ypitch, rstep, Xs, Ys, u0, ustep;
  Real Npk, Npr, Xmin, Ymin;
  Points Xpk, Ypk, Xpr, Ypr;

  // Shortened and lengthened involutes.
  Real t1, t2, t3, vstart, vend, nv, vstep, v, I, X, Y;
  Points Xev, Yev, Xlv, Ylv;

  // Print question.
  Real iprint;
};

}  // namespace tg
