#pragma once
// The view maths of the two plan windows that draw with a context of their own (the floor-plan
// editor and the plan view): the orthographic projection with its one-time zoom, the model-view
// matrix that keeps every pan and turn for the life of the window, and the conversions of a
// window pixel into view coordinates. Kept here rather than read back from OpenGL, so that hit
// tests, tool steps and conversions run without a context.
//
// Plain C++: no Qt, no OpenGL.

#include "core/GeometryTypes.h"
#include "views/scene/SceneMath.h"

class TMirrorWnd;

class TPlanViewMath {
 public:
  // The projection at the start of a drawing into a client area of that size: the window's SK,
  // its box MinE/MaxE zoomed once by RZoom (y follows from SK, z fixed at -10 .. 10), RZoom
  // back to 1.
  void Project(TMirrorWnd& wnd, int width, int height);
  // Zoom factors of one wheel notch: down shows 10 % more, up 10 % less.
  static constexpr double kWheelDownZoom = 1.1;
  static constexpr double kWheelUpZoom = 0.9;

  // Turns the model-view matrix by ang degrees about the axis (glRotate).
  void Rotate(double ang, const TVec3d& axis);
  // Moves the model-view matrix by the vector (glTranslate).
  void Translate(const TVec3d& shift);
  // axess 1, 2, 3 turn about x, y, z; 4 tilts about the horizontal axis (-cos gamma, sin gamma, 0)
  // of the window, only while it is not in plan. True when the view must be drawn again.
  bool RotateByAxess(const TMirrorWnd& wnd, double ang, int axess);

  // The view coordinates of a client pixel (y down) at window depth 0.
  TXYZ GetWorldCoord(int X, int Y) const;
  // The picking line of a client pixel: depths -1 and +1.
  void GetSelectLine(int X, int Y, TXYZ& pBeg, TXYZ& pEnd) const;
  // The view coordinates of a client pixel at depth 0 as if the model-view matrix were the
  // identity (the screen-fixed axis indicator).
  TXYZ GetScreenCoord(int X, int Y) const;
  // The point that, drawn through the model-view matrix, lands where p lands drawn without it.
  TXYZ ScreenToModel(const TXYZ& p) const;
  // The client pixel (y down, fractional) a view point is drawn at.
  TVec3d ToWindow(const TXYZ& view) const;

  const TMatrix4d& ModelView() const { return modelView_; }
  const TMatrix4d& Projection() const { return projection_; }
  int ViewportWidth() const { return width_; }
  int ViewportHeight() const { return height_; }

 private:
  // gluUnProject of a window point with the viewport origin at the bottom left.
  TXYZ Unproject(double x, double y, double depth) const;
  TXYZ Unproject(const TMatrix4d& modelView, double x, double y, double depth) const;

  TMatrix4d modelView_;
  TMatrix4d projection_;
  int width_ = 1;
  int height_ = 1;
};
