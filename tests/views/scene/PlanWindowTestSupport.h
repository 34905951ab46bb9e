#pragma once
// What the tests of the plan windows share: the client pixel a point of the plan is drawn at.

#include <QPoint>
#include <cmath>

#include "views/scene/PlanWindow.h"

namespace plantest {

inline QPoint Pixel(const TPlanWindow& wnd, double x, double y) {
  const TVec3d p = wnd.Math.ToWindow(wnd.PointToGL(MakeXYZ(x, y, 0)));
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

}  // namespace plantest
