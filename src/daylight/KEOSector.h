#pragma once
// A daylight sector of a window: an angular part of the window's view seen from the room's
// calculation point, bounded in plan by a right and a left angle and in height by the lowest and
// the top height of what fills it (the sky, or the facade of an opposing building). The facade
// search of a body fills the facade sectors; the daylight calculation completes them.

#include <array>

#include "core/GeometryTypes.h"

class TBody;
class TWall;

struct TSector {
  // The building whose facade this is (none for the sky) and its facade wall (none: the body's
  // common facade properties apply).
  TBody* Body = nullptr;
  TWall* Wall = nullptr;
  // The facade's visible part reaches the upper bound of the window's view.
  bool Blend = false;
  bool SecExists = false;
  // Plan bounds and the plan angle between them, degrees.
  double LeftAng = 0;
  double RightAng = 0;
  double FullAng = 0;
  // Lowest and top height of what fills the sector.
  double Zmin = 0;
  double Zmax = 0;
  // The calculation point and the points that fix the two plan bounds.
  TXYZ BegPnt;
  TXYZ LeftPnt;
  TXYZ RightPnt;
  // The facade's front segment in plan.
  std::array<TXYZ, 2> FrontLine{};
  // The facade line seen, the section cut inside the sector and the section polygon.
  TAXYZ Front;
  TAXYZ Cut;
  TAXYZ Poly;
};
