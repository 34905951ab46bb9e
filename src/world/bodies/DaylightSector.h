#pragma once
// A daylight sector of a window: an angular part of the window's view seen from the room's
// calculation point, bounded in plan by a right and a left angle (measured at the calculation
// point from the right bound of the window's view towards the left) and in elevation by a lower
// and an upper angle. A sector is filled by the sky (weighted by qi) or by the facade of an
// opposing building (weighted by bf and Kzd). The facade search of a body fills the facade
// sectors' plan data; the daylight calculation completes them (daylight/KEOSector.h). Angles are
// degrees, lengths metres, factors percent.

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TWall;

// One visible part of a facade sector, or a copy of a sky piece kept for the drawings.
struct TSubSector {
  bool isSpace = false;
  TXYZ LeftPnt;
  TXYZ RightPnt;
  TXYZ UpPnt;
  TXYZ DownPnt;
  double LeftAng = 0;
  double RightAng = 0;
  double UpAng = 0;
  double DownAng = 0;
  double N1val = 0;
  double N2val = 0;
  double Egeom = 0;
  std::string SubSecIDXName;
  std::string SubSecName;
};

struct TSector {
  // The building whose facade this is (none for the sky) and its facade wall (none: the body's
  // common facade properties apply).
  TBody* Body = nullptr;
  TWall* Wall = nullptr;
  std::string SecName;
  std::string SecIDXName;
  // A facade: its visible part reaches the upper bound of the window's view (or it covered a
  // sky piece wholly during the split).
  bool Blend = false;
  bool SecExists = false;
  // A facade with no visible part in the window's view.
  bool isDead = false;
  // The window's orientation, 0..360 from north through west.
  double AngFromNorth = 0;
  // Plan bounds; the full plan angle of the window's view; the plan angle of this sector.
  double LeftAng = 0;
  double RightAng = 0;
  double ParentFullAng = 0;
  double FullAng = 0;
  // Elevation bounds and the elevation of a facade's top.
  double UpAng = 0;
  double DownAng = 0;
  double FullUpAng = 0;
  // Ray counts of the section graph (n1) and of the plan graph (n2).
  double N1val = 0;
  double N2val = 0;
  // Lowest and top height of what fills the sector (the window's own sector: the calculation
  // point's height and that of its upper view point).
  double Zmin = 0;
  double Zmax = 0;
  // Mean elevation of a sky sector and its qi.
  double AngleHeight = 0;
  double QiVal = 0;
  // A facade's Kzd in this window and its table value; the geometric daylight factor, %.
  double Kzdi = 0;
  double Kzd0 = 0;
  // Why a facade's Kzd0 or bf is not known (the rows of table Б.6 it needs that the tables do not
  // give); empty when they are. Set by TGapRays::CalcKEO, which then refuses the window.
  std::string Refusal;
  double Egeom = 0;
  double Zindex1 = 0;
  double Zindex2 = 0;
  // The calculation point, the points that fix the four bounds, and the far point on the
  // window's outward normal (plan angles of n2 are measured against it).
  TXYZ BegPnt;
  TXYZ LeftPnt;
  TXYZ RightPnt;
  TXYZ UpPnt;
  TXYZ DownPnt;
  TXYZ EndPnt;
  // The two limiting rays of the opening in plan: from an inner corner (Wnd) far out through the
  // opposite outer corner.
  TXYZ LeftGPnt;
  TXYZ LeftWndGPnt;
  TXYZ RightGPnt;
  TXYZ RightWndGPnt;
  // A facade's reference plane, parallel to the window's wall: point, normal, a x + b y + c z + d.
  TXYZ Cpoint;
  TXYZ Cnormal;
  double CA = 0;
  double CB = 0;
  double CC = 0;
  double CD = 0;
  // The facade's ends seen from the calculation point, on the reference plane.
  TXYZ CLeftPnt;
  TXYZ CRightPnt;
  // Facade width a and distance l from the window wall's outer face; the window's wall thickness,
  // sill height and height; lт, the distance from the calculation point to the window's inner
  // plane; the window width; the height of the facade's top above the room's floor; dп, the room
  // depth through the calculation point; B, the length of the window's room wall; h01, the height
  // of the window's top above the working surface; the calculation point's height above the
  // floor; the room height; the level of the room's floor.
  double Azd = 0;
  double Lzd = 0;
  double dLst = 0;
  double Hpod = 0;
  double Hwnd = 0;
  double Lt = 0;
  double b0 = 0;
  double Hp = 0;
  double dP = 0;
  double dW = 0;
  double h01 = 0;
  double Hrt = 0;
  double Hpom = 0;
  double Hpola = 0;
  // bf of a facade; r0 and τ0 of the window (held by the window's own sector).
  double BfVal = 0;
  double r0Val = 0;
  double tau0Val = 0;
  // What the look-ups were given, for the protocol: the r0 table chosen (4 or 5 for Б.4 or Б.5;
  // 0 before a calculation) with B/dп, ρср, lт/dп, dп/h1; the Kzd0 arguments Z2, Z1, ρср, ρф, lт/dп.
  int R0Table = 0;
  std::array<double, 4> R0Args{};
  std::array<double, 5> Kzd0Args{};
  // From the body's facade search, for the drawings: the facade line seen, the section cut inside
  // the sector and the section polygon; the facade's front segment in plan.
  TAXYZ Front;
  TAXYZ Cut;
  TAXYZ Poly;
  std::array<TXYZ, 2> FrontLine{};
  std::vector<TSubSector> SubSectors;

  // A copy of every field (the sector is a value: its arrays are copied with it).
  void Assign(const TSector& sector) { *this = sector; }
};
