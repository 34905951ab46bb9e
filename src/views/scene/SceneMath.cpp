/*
 * Does the vector and matrix arithmetic with free functions that keep no state and return new
 * values. Matrices are read and written through at(row, col), which hides the column-major
 * storage. A default TMatrix4d is the identity, and the translation, frame, view and orthographic
 * builders rely on that for the elements they do not set. In a product a * b the right-hand matrix
 * acts on a point first.
 */
#include "views/scene/SceneMath.h"

#include <cmath>
#include <numbers>

TVector3f MakeVector3f(float x, float y, float z) {
  return TVector3f{x, y, z};
}

TVec3d ToVec3d(const TVector3f& v) {
  return TVec3d{v.x, v.y, v.z};
}

TVector3f ToVector3f(const TVec3d& v) {
  return TVector3f{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

TVec3d operator+(const TVec3d& a, const TVec3d& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TVec3d operator-(const TVec3d& a, const TVec3d& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TVec3d operator*(const TVec3d& a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}

double Dot(const TVec3d& a, const TVec3d& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

TVec3d Cross(const TVec3d& a, const TVec3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const TVec3d& v) {
  return std::sqrt(Dot(v, v));
}

TVec3d Normalized(const TVec3d& v) {
  const double len = Length(v);
  return len > 0 ? v * (1.0 / len) : v;
}

TVec3d RotatedAbout(const TVec3d& v, const TVec3d& axis, double angle) {
  // Rodrigues' rotation formula.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // The axis must have unit length, since it enters the last two terms unscaled.
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

double DegToRad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double RadToDeg(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

TMatrix4d operator*(const TMatrix4d& a, const TMatrix4d& b) {
  TMatrix4d r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
      r.at(row, col) = sum;
    }
  }
  return r;
}

std::array<double, 4> TransformHomogeneous(const TMatrix4d& m, const TVec3d& p) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) {
    r[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
  }
  return r;
}

TVec3d TransformPoint(const TMatrix4d& m, const TVec3d& p) {
  const std::array<double, 4> h = TransformHomogeneous(m, p);
  // With w at 0 there is no finite point, so the components are returned undivided.
  const double w = h[3] != 0 ? h[3] : 1;
  return {h[0] / w, h[1] / w, h[2] / w};
}

TVec3d TransformVector(const TMatrix4d& m, const TVec3d& v) {
  return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
          m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
          m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z};
}

TMatrix4d Inverted(const TMatrix4d& src) {
  // Gauss-Jordan elimination with partial pivoting on [src | I].
  std::array<std::array<double, 8>, 4> a{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) a[r][c] = src.at(r, c);
    // The right half starts as the identity; the row steps that reduce the left half to the
    // identity turn it into the inverse.
    a[r][4 + r] = 1;
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // The pivot is the largest element left in the column, so 0 means no row can serve. The test
    // is exact: a nearly singular matrix is still inverted.
    if (a[pivot][col] == 0) return TMatrix4d{};
    std::swap(a[pivot], a[col]);
    const double inv = 1.0 / a[col][col];
    for (double& v : a[col]) v *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0) continue;
      // Copied first, because the loop changes a[r][col] when c reaches col and later columns
      // still need the factor.
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  TMatrix4d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][4 + c];
  return out;
}

TMatrix4d TranslationMatrix(const TVec3d& t) {
  TMatrix4d m;
  m.at(0, 3) = t.x;
  m.at(1, 3) = t.y;
  m.at(2, 3) = t.z;
  return m;
}

TMatrix4d FrameMatrix(const TVec3d& x, const TVec3d& y, const TVec3d& z, const TVec3d& o) {
  TMatrix4d m;
  const TVec3d cols[4] = {x, y, z, o};
  for (int c = 0; c < 4; ++c) {
    m.at(0, c) = cols[c].x;
    m.at(1, c) = cols[c].y;
    m.at(2, c) = cols[c].z;
  }
  return m;
}

// Moves the eye to the origin and turns the sight line onto negative z: from (0, 0, 5) with up (0,
// 1, 0), a target at the origin lands at (0, 0, -5). The eye and target must differ, or f and the
// whole rotation part are zero.
TMatrix4d LookAtMatrix(const TVec3d& eye, const TVec3d& target, const TVec3d& up) {
  const TVec3d f = Normalized(target - eye);
  TVec3d s = Cross(f, up);
  if (Length(s) < 1e-12) {
    // Looking along the up direction: any side vector keeps the matrix regular.
    s = Cross(f, std::fabs(f.x) < 0.9 ? TVec3d{1, 0, 0} : TVec3d{0, 1, 0});
  }
  s = Normalized(s);
  // Recomputed from s and f, so up need not be perpendicular to the sight line.
  const TVec3d u = Cross(s, f);
  TMatrix4d m;
  m.at(0, 0) = s.x;
  m.at(0, 1) = s.y;
  m.at(0, 2) = s.z;
  m.at(1, 0) = u.x;
  m.at(1, 1) = u.y;
  m.at(1, 2) = u.z;
  m.at(2, 0) = -f.x;
  m.at(2, 1) = -f.y;
  m.at(2, 2) = -f.z;
  m.at(0, 3) = -Dot(s, eye);
  m.at(1, 3) = -Dot(u, eye);
  m.at(2, 3) = Dot(f, eye);
  return m;
}

TMatrix4d FrustumMatrix(double l, double r, double b, double t, double n, double f) {
  TMatrix4d m;
  // Clears the identity's 1 at (3, 3), which would otherwise be added to w = -z.
  m.m.fill(0);
  m.at(0, 0) = 2 * n / (r - l);
  m.at(1, 1) = 2 * n / (t - b);
  m.at(0, 2) = (r + l) / (r - l);
  m.at(1, 2) = (t + b) / (t - b);
  // After the division z = -n gives -1 and z = -f gives 1: for n = 1, f = 3 the two elements are
  // -2 and -3, and z = -3 gives (6 - 3) / 3 = 1.
  m.at(2, 2) = -(f + n) / (f - n);
  m.at(3, 2) = -1;
  m.at(2, 3) = -2 * f * n / (f - n);
  return m;
}

TMatrix4d OrthoMatrix(double l, double r, double b, double t, double n, double f) {
  TMatrix4d m;
  // The range l to r maps linearly to -1 to 1: for 0 to 200 the scale is 0.01 and the shift -1, so
  // x = 50 becomes -0.5.
  m.at(0, 0) = 2 / (r - l);
  m.at(1, 1) = 2 / (t - b);
  m.at(2, 2) = -2 / (f - n);
  m.at(0, 3) = -(r + l) / (r - l);
  m.at(1, 3) = -(t + b) / (t - b);
  m.at(2, 3) = -(f + n) / (f - n);
  return m;
}
