/*
 * Brings the geometry around a field into the field's own flat frame. Matrix3D leads from that
 * frame to the world and Matrix2D back, so the field must have its matrices and outline before
 * these steps run. A builder takes the plane once, passes over bodies by the box test and lets
 * IncludeBodyCuts append to IncludedObjects. Relief edges are returned to the caller instead.
 */
#include "world/fields/FieldInclusions.h"

#include "core/Delone.h"
#include "core/Offsets.h"
#include "core/PolygonSplit.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

std::array<TXYZ, 3> FieldPlanePoints(const TDelone& dl) {
  return {TransformPoint(MakeXYZ(0, 0, 0), dl.Matrix3D), TransformPoint(MakeXYZ(1, 0, 0), dl.Matrix3D),
          TransformPoint(MakeXYZ(1, 1, 0), dl.Matrix3D)};
}

bool BodyBoxReachesField(const TBody& body, const TDelone& dl) {
  // After the transform these are the images of two opposite corners, not the least and greatest
  // coordinates in the field frame.
  TXYZ lo = TransformPoint(body.BoundBox[0], dl.Matrix2D);
  TXYZ hi = TransformPoint(body.BoundBox[1], dl.Matrix2D);
  lo.z = 0;
  hi.z = 0;
  // The crossing test catches a box larger than the field: for an outline from 0 to 10 and corners
  // at (-5,-5) and (15,15), both corners lie outside but the diagonal crosses.
  return PointInPolygon2D(dl.Border2D, lo) || PointInPolygon2D(dl.Border2D, hi) ||
         SegmentCrossesPolyline(lo, hi, dl.Border2D);
}

namespace {

// The sections in the field frame, counter-clockwise by the test, offset to the side.
TAAXYZ FieldSections(const TDelone& dl, const TAAXYZ& sections, bool testInPlan, bool left) {
  TAAXYZ out;
  out.reserve(sections.size());
  for (const TAXYZ& section : sections) {
    TAXYZ poly = TransformedPoints(section, dl.Matrix2D);
    const bool ccw = testInPlan ? IsPolygonCCW2D(poly) : IsPolygonCCW3D(poly);
    // One winding for all sections makes the side flag mean the same everywhere: left of a
    // counter-clockwise outline is its inside.
    if (!ccw) ReversePoints(poly);
    out.push_back(OffsetPolyline(poly, kIncludedSectionOffset, left));
  }
  return out;
}

}  // namespace

void IncludeBodyCuts(TDelone& dl, TBody& body, const std::array<TXYZ, 3>& plane, TSectionTest test) {
  const TAAXYZ cuts = body.CutByPlane(plane[0], plane[1], plane[2]);
  if (!cuts.empty()) {
    TIncudedObj obj;
    obj.TagObject = &body;
    obj.OutPolygons = FieldSections(dl, cuts, test == TSectionTest::ReadBack, false);
    dl.IncludedObjects.push_back(std::move(obj));
  }
  // The room sections are left in body.RoomsCut, which is why the body is not const.
  body.CutRoomsByPlane(plane[0], plane[1], plane[2]);
  if (!body.RoomsCut.empty()) {
    TIncudedObj obj;
    // Rooms get an entry of their own with the same tag, so one body can add two included objects.
    obj.TagObject = &body;
    obj.OutPolygons = FieldSections(dl, body.RoomsCut, false, true);
    dl.IncludedObjects.push_back(std::move(obj));
  }
}

std::vector<TSimpleRib> ReliefRibsInField(const TDelone& dl, const TBody& relief) {
  std::vector<TSimpleRib> ribs;
  for (const auto& edge : relief.Edges) {
    if (edge->tip == kEdgeReliefSkirt || edge->v1 == nullptr || edge->v2 == nullptr) continue;
    const TXYZ& a = edge->v1->pnt;
    const TXYZ& b = edge->v2->pnt;
    // A vertical edge, say from (5,5,0) to (5,5,3), has no length in plan and gives no rib.
    if (Distance2D(a, b) < kMinReliefRibLength) continue;
    const TXYZ fa = TransformPoint(a, dl.Matrix2D);
    const TXYZ fb = TransformPoint(b, dl.Matrix2D);
    if (Distance2D(fa, fb) < kMinReliefRibLength) continue;
    TAAXYZ pieces;
    ClipSegmentByPolygon(fa, fb, dl.Border2D, pieces);
    for (const TAXYZ& piece : pieces)
      if (piece.size() >= 2) ribs.push_back({piece[0], piece[1]});
  }
  return ribs;
}
