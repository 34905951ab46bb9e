#pragma once
// A daylight sector of a window: an angular part of the window's view seen from the room's
// calculation point, bounded in plan by a right and a left angle and in height by the lowest and
// the top height of what fills it (the sky, or the facade of an opposing building). The facade
// search of a body fills the facade sectors; the daylight calculation completes them. The visible
// parts of a facade sector are its sub-sectors. Both records are plain values: a copy is deep.

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TWall;

// One visible part of a facade sector, or a copy of a sky piece kept for the drawings.
struct TSubSector {
  // A sky piece rather than a visible part of the facade.
  bool isSpace = false;
  // The bounding points of the part: the ends of its plan rays and of its section rays.
  TXYZ LeftPnt;
  TXYZ RightPnt;
  TXYZ UpPnt;
  TXYZ DownPnt;
  // The ray counts n1 (elevation graph) and n2 (plan graph) of the graphical method.
  double N1val = 0;
  double N2val = 0;
  // The index name shown in labels and the display name.
  std::string SubSecIDXName;
  std::string SubSecName;
};

struct TSector {
  // The building whose facade this is (none for the sky) and its facade wall (none: the body's
  // common facade properties apply).
  TBody* Body = nullptr;
  TWall* Wall = nullptr;
  // The display name and the index name shown in labels.
  std::string SecName;
  std::string SecIDXName;
  // The facade's visible part reaches the upper bound of the window's view.
  bool Blend = false;
  bool SecExists = false;
  // The facade has no visible part in the window's view: it is dropped and not drawn.
  bool isDead = false;
  // Plan bounds and the plan angle between them, degrees.
  double LeftAng = 0;
  double RightAng = 0;
  double FullAng = 0;
  // The ray counts n1 and n2 of the graphical method.
  double N1val = 0;
  double N2val = 0;
  // Lowest and top height of what fills the sector.
  double Zmin = 0;
  double Zmax = 0;
  // Mean elevation of a sky sector, degrees.
  double AngleHeight = 0;
  // The calculation point, the far point on the window's outward normal, and the points that fix
  // the plan bounds (LeftPnt, RightPnt) and the section bounds (UpPnt, DownPnt).
  TXYZ BegPnt;
  TXYZ EndPnt;
  TXYZ LeftPnt;
  TXYZ RightPnt;
  TXYZ UpPnt;
  TXYZ DownPnt;
  // The two limiting rays of the opening in plan: from an inner corner of the opening (the Wnd
  // points) far out through the opposite outer corner.
  TXYZ LeftGPnt;
  TXYZ LeftWndGPnt;
  TXYZ RightGPnt;
  TXYZ RightWndGPnt;
  // The facade's reference plane (its point on the sector's axis and its normal) and the ends of
  // the facade's projection on it.
  TXYZ Cpoint;
  TXYZ Cnormal;
  TXYZ CLeftPnt;
  TXYZ CRightPnt;
  // The facade's front segment in plan.
  std::array<TXYZ, 2> FrontLine{};
  // The facade line seen, the section cut inside the sector and the section polygon.
  TAXYZ Front;
  TAXYZ Cut;
  TAXYZ Poly;
  // The lengths of the graphical method, metres: the facade's width and distance, the height of
  // the opposing building shown in section, the calculation point's height, the wall thickness,
  // the sill and window heights, the distance from the calculation point to the wall's inner face,
  // the window width, the room depth, the room width along the window wall and the room height.
  double Azd = 0;
  double Lzd = 0;
  double Hp = 0;
  double Hrt = 0;
  double dLst = 0;
  double Hpod = 0;
  double Hwnd = 0;
  double Lt = 0;
  double b0 = 0;
  double dP = 0;
  double dW = 0;
  double Hpom = 0;
  // The visible parts of a facade sector.
  std::vector<TSubSector> SubSectors;
};
