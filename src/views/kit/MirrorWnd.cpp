/*
 * Maps points between a view's drawing cube and world coordinates, and finds a world's views by
 * casting its observers to TMirrorWnd.
 */
#include "views/kit/MirrorWnd.h"

#include "world/Architect.h"

namespace {

// world = min + (gl + D) / (2 D) * B on one axis.
double CubeToWorld(double gl, double min, double D, double B) {
  // With min 10, D 2 and B 8, gl -2 gives 10, gl 0 gives 14 and gl 2 gives 18. D must not be zero.
  return min + (gl + D) / (2 * D) * B;
}

// gl = ((world - min) / B * 2 - 1) * D on one axis.
double WorldToCube(double world, double min, double D, double B) {
  // The inverse: with the same numbers, world 14 gives (4 / 8 * 2 - 1) * 2 = 0. B must not be
  // zero.
  return ((world - min) / B * 2 - 1) * D;
}

}  // namespace

TXYZ TMirrorWnd::GLToPoint(const TXYZ& p) const {
  // Only the minimum corner is read; one side length serves all three axes, so proportions are
  // kept.
  const TXYZ& min = GLBoundBox[0];
  return MakeXYZ(CubeToWorld(p.x, min.x, GLDelta, GLBoundDelta),
                 CubeToWorld(p.y, min.y, GLDelta, GLBoundDelta),
                 CubeToWorld(p.z, min.z, GLDelta, GLBoundDelta));
}

TXYZ TMirrorWnd::PointToGL(const TXYZ& p) const {
  const TXYZ& min = GLBoundBox[0];
  return MakeXYZ(WorldToCube(p.x, min.x, GLDelta, GLBoundDelta),
                 WorldToCube(p.y, min.y, GLDelta, GLBoundDelta),
                 WorldToCube(p.z, min.z, GLDelta, GLBoundDelta));
}

TMirrorWnd* ActiveMirror(const TWorld& world) {
  return dynamic_cast<TMirrorWnd*>(world.ActiveWnd);
}

std::vector<TMirrorWnd*> Mirrors(const TWorld& world) {
  std::vector<TMirrorWnd*> windows;
  for (TWorldObserver* view : world.MirrorWindows) {
    if (auto* window = dynamic_cast<TMirrorWnd*>(view)) windows.push_back(window);
  }
  return windows;
}

TXYZ ActiveViewGLToPoint(const TWorld& world, const TXYZ& p) {
  const TMirrorWnd* view = ActiveMirror(world);
  return view != nullptr ? view->GLToPoint(p) : p;
}

TXYZ ActiveViewPointToGL(const TWorld& world, const TXYZ& p) {
  const TMirrorWnd* view = ActiveMirror(world);
  return view != nullptr ? view->PointToGL(p) : p;
}
