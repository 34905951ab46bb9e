/*
 * Holds the projection and model-view matrices of a plan view and converts between client pixels
 * and view coordinates. Project must run first for a new client size, because the conversions use
 * its matrix together with width_ and height_. Turns and shifts pile up in modelView_, while the
 * zoom lives in the window's own box.
 */
#include "views/scene/PlanViewMath.h"

#include <cmath>

#include "views/kit/MirrorWnd.h"

namespace {

constexpr double kDepthHalf = 10;

TMatrix4d RotationMatrix(double degrees, const TVec3d& axis) {
  const TVec3d unit = Normalized(axis);
  const double a = DegToRad(degrees);
  return FrameMatrix(RotatedAbout({1, 0, 0}, unit, a), RotatedAbout({0, 1, 0}, unit, a),
                     RotatedAbout({0, 0, 1}, unit, a), {0, 0, 0});
}

}  // namespace

void TPlanViewMath::Project(TMirrorWnd& wnd, int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  wnd.SK = static_cast<double>(height_) / width_;
  // The x bounds are zoomed first and y is derived from them: a box of -10 .. 10 with RZoom 1.1 in
  // 800 x 400 gives x -11 .. 11, SK 0.5 and y -5.5 .. 5.5.
  wnd.MinE.x = wnd.MinE.x * wnd.RZoom;
  wnd.MinE.y = wnd.MinE.x * wnd.SK;
  wnd.MinE.z = -kDepthHalf;
  wnd.MaxE.x = wnd.MaxE.x * wnd.RZoom;
  wnd.MaxE.y = wnd.MaxE.x * wnd.SK;
  wnd.MaxE.z = kDepthHalf;
  projection_ = OrthoMatrix(wnd.MinE.x, wnd.MaxE.x, wnd.MinE.y, wnd.MaxE.y, -kDepthHalf, kDepthHalf);
  wnd.RZoom = 1;
}

void TPlanViewMath::Rotate(double ang, const TVec3d& axis) {
  // Multiplying on the right makes the new turn act on a point before the turns and shifts already
  // stored.
  modelView_ = modelView_ * RotationMatrix(ang, axis);
}

void TPlanViewMath::Translate(const TVec3d& shift) {
  modelView_ = modelView_ * TranslationMatrix(shift);
}

bool TPlanViewMath::RotateByAxess(const TMirrorWnd& wnd, double ang, int axess) {
  switch (axess) {
    case 1: Rotate(ang, {1, 0, 0}); break;
    case 2: Rotate(ang, {0, 1, 0}); break;
    case 3: Rotate(ang, {0, 0, 1}); break;
    case 4: {
      if (wnd.is2D) return false;
      const double g = DegToRad(wnd.gamma);
      Rotate(ang, {-std::cos(g), std::sin(g), 0});
      break;
    }
    default: break;
  }
  return true;
}

TXYZ TPlanViewMath::Unproject(double x, double y, double depth) const {
  return Unproject(modelView_, x, y, depth);
}

TXYZ TPlanViewMath::Unproject(const TMatrix4d& modelView, double x, double y, double depth) const {
  const TMatrix4d inverse = Inverted(projection_ * modelView);
  // Maps window coordinates to -1 .. 1: at width 800, x 400 gives 0, and depth 0 gives -1, the
  // near plane.
  const TVec3d ndc{2 * x / width_ - 1, 2 * y / height_ - 1, 2 * depth - 1};
  const TVec3d p = TransformPoint(inverse, ndc);
  return MakeXYZ(p.x, p.y, p.z);
}

TXYZ TPlanViewMath::GetWorldCoord(int X, int Y) const {
  return Unproject(X, height_ - Y - 1, 0);
}

TXYZ TPlanViewMath::GetScreenCoord(int X, int Y) const {
  return Unproject(TMatrix4d{}, X, height_ - Y - 1, 0);
}

TXYZ TPlanViewMath::ScreenToModel(const TXYZ& p) const {
  const TVec3d q = TransformPoint(Inverted(modelView_), {p.x, p.y, p.z});
  return MakeXYZ(q.x, q.y, q.z);
}

void TPlanViewMath::GetSelectLine(int X, int Y, TXYZ& pBeg, TXYZ& pEnd) const {
  // Depth -1 becomes -3 in normalised coordinates, so the line starts well before the near plane;
  // depth 1 ends it on the far plane.
  pBeg = Unproject(X, height_ - Y - 1, -1);
  pEnd = Unproject(X, height_ - Y - 1, 1);
}

TVec3d TPlanViewMath::ToWindow(const TXYZ& view) const {
  const TVec3d ndc = TransformPoint(projection_ * modelView_, {view.x, view.y, view.z});
  const double x = (ndc.x + 1) / 2 * width_;
  const double yUp = (ndc.y + 1) / 2 * height_;
  // Undoes the flip of GetWorldCoord: at height 400 the middle has yUp 200 and comes out as pixel
  // row 199, which GetWorldCoord turns back into 200.
  return {x, height_ - 1 - yUp, (ndc.z + 1) / 2};
}
