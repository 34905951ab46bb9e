#pragma once
// The small vector and matrix arithmetic of the scene layer: single-precision scene points as
// the scene graph stores them, and double-precision 4 x 4 matrices for the transforms, the
// cameras and the conversions between scene and screen (the double keeps a screen round trip
// exact to well below a pixel). Matrices are column-major, as OpenGL takes them: element (row r,
// column c) is m[c * 4 + r], and a point is transformed as M * (x, y, z, 1).
//
// Plain C++: no Qt, no OpenGL.

#include <array>

// A scene point or vector in single precision (the scene graph's coordinate type).
struct TVector3f {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const TVector3f&, const TVector3f&) = default;
};

// A homogeneous scene point, or a colour (red, green, blue, alpha).
struct TVector4f {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  friend bool operator==(const TVector4f&, const TVector4f&) = default;
};

// A double-precision point or vector of the transform arithmetic.
struct TVec3d {
  double x = 0;
  double y = 0;
  double z = 0;
};

TVector3f MakeVector3f(float x, float y, float z);
TVec3d ToVec3d(const TVector3f& v);
TVector3f ToVector3f(const TVec3d& v);

TVec3d operator+(const TVec3d& a, const TVec3d& b);
TVec3d operator-(const TVec3d& a, const TVec3d& b);
TVec3d operator*(const TVec3d& a, double s);
double Dot(const TVec3d& a, const TVec3d& b);
TVec3d Cross(const TVec3d& a, const TVec3d& b);
double Length(const TVec3d& v);
// The unit vector of v; the zero vector stays zero.
TVec3d Normalized(const TVec3d& v);
// v turned by angle radians about the unit axis, counter-clockwise when the axis points at
// the viewer (the right-hand rule).
TVec3d RotatedAbout(const TVec3d& v, const TVec3d& axis, double angle);

double DegToRad(double degrees);
double RadToDeg(double radians);

struct TMatrix4d {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double& at(int row, int col) { return m[col * 4 + row]; }
  double at(int row, int col) const { return m[col * 4 + row]; }
};

TMatrix4d operator*(const TMatrix4d& a, const TMatrix4d& b);
// M * (p, 1) divided by w.
TVec3d TransformPoint(const TMatrix4d& m, const TVec3d& p);
// M * (p, 1) without the division.
std::array<double, 4> TransformHomogeneous(const TMatrix4d& m, const TVec3d& p);
// M * (v, 0): a direction, without the translation.
TVec3d TransformVector(const TMatrix4d& m, const TVec3d& v);
// The inverse; the identity when the matrix is singular.
TMatrix4d Inverted(const TMatrix4d& m);

TMatrix4d TranslationMatrix(const TVec3d& t);
// The frame whose columns are the axes x, y, z and the origin o.
TMatrix4d FrameMatrix(const TVec3d& x, const TVec3d& y, const TVec3d& z, const TVec3d& o);
// The view matrix of an eye at eye looking at target with the up direction up (gluLookAt).
TMatrix4d LookAtMatrix(const TVec3d& eye, const TVec3d& target, const TVec3d& up);
// The perspective and orthographic projections of glFrustum and glOrtho.
TMatrix4d FrustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
TMatrix4d OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
