/*
 * Computes areas and closed outlines for composite sources from plain coordinates and keeps
 * nothing between calls. The wall case is reduced to two one-dimensional overlaps, along the walls
 * in plan and along the heights, whose lengths multiply to the area. The slab case cuts one
 * flattened outline by the other.
 */
#include "noise/model/ComplexSurfaces.h"

#include "core/CommonFunctions.h"
#include "core/Offsets.h"
#include "core/PointLists.h"
#include "core/PolygonBooleans.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"

double WallsOverlapSurface(const TXYZ& a1, const TXYZ& a2, double aFloor, double aHeight, const TXYZ& b1,
                           const TXYZ& b2, double bFloor, double bHeight, TAXYZ& Poly) {
  Poly.assign(5, TXYZ{});
  TXYZ E1, E2, N1, N2;
  double length = 0;
  if (SegmentsOverlap(a1, a2, b1, b2, E1, E2, N1, N2)) {
    length = Distance2D(E1, E2);
    Poly[0] = N2;
    Poly[1] = N1;
    Poly[2] = N1;
    Poly[3] = N2;
  }
  // The two height ranges laid on the x axis.
  TXYZ H1, H2, L1, L2;
  double height = 0;
  // Floors 0 and 1 with heights of 3 give the ranges 0 to 3 and 1 to 4, a common height of 2; with
  // a plan overlap of 5 the area is 10.
  if (SegmentsOverlap(MakeXYZ(aFloor, 0, 0), MakeXYZ(aFloor + aHeight, 0, 0), MakeXYZ(bFloor, 0, 0),
                      MakeXYZ(bFloor + bHeight, 0, 0), H1, H2, L1, L2)) {
    height = Distance3D(H1, H2);
    Poly[0].z = L1.x;
    Poly[1].z = L1.x;
    Poly[2].z = L2.x;
    Poly[3].z = L2.x;
  }
  Poly[4] = Poly[0];
  return length * height;
}

TAXYZ WholeWallSurface(const TXYZ& v1, const TXYZ& v2, const TXYZ& normal, double width, double roomHeight) {
  TAXYZ poly(5);
  poly[0] = PointAlongDirection(v1, normal, width);
  poly[1] = PointAlongDirection(v2, normal, width);
  poly[2] = AddXYZ(poly[1], MakeXYZ(0, 0, roomHeight));
  poly[3] = AddXYZ(poly[0], MakeXYZ(0, 0, roomHeight));
  poly[4] = poly[0];
  return poly;
}

bool SlabsOverlapSurface(const TAXYZ& firstOutline, double firstSurface, const TAXYZ& secondOutline,
                         double secondSurface, double z, TAXYZ& Poly, double& area) {
  // Copies, because both outlines are flattened to height 0 before the cut and the callers'
  // outlines must keep their heights.
  TAXYZ first = firstOutline;
  TAXYZ second = secondOutline;
  SetPointsZ(first, 0);
  SetPointsZ(second, 0);
  const bool firstIsSmaller = firstSurface <= secondSurface;
  const TPolyCutResult cut = firstIsSmaller ? CutPolygon(first, second) : CutPolygon(second, first);
  if (cut.InPolygons.empty()) return false;
  TAXYZ piece = cut.InPolygons.front();
  CleanPolygon(piece);
  SetPointsZ(piece, z);
  Poly = piece;
  area = PolygonArea(piece);
  return true;
}
