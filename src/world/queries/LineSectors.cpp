// The sectors of a line source seen from a receiver: every straight piece of the line split into
// stretches that are seen from the receiver or hidden from it by the bodies of the world, and
// the equivalent point sources of the whole line split at the sector boundaries.
//
// Read only: the parallel point calculation runs these from its tasks; each call keeps what it
// builds in its own context. With the bodies' index, only the bodies whose box may reach the plan
// rectangle of the piece and the view point are looked at, in list order.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Angles.h"
#include "core/PolygonBooleans.h"
#include "core/Predicates.h"
#include "core/ScratchBuffers.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/LineSectorSearch.h"
#include "world/queries/WorldQueries.h"

namespace {

// Sector boundaries seen within this angle (degrees) of a sector's end reach that end.
constexpr double kSectorEndAngle = 0.1;
// The ray through a shadow's edge vertex is drawn this many times the search diagonal long, so
// that it reaches the piece.
constexpr double kRayReachFactor = 10;
// A body box standing farther than this (m) in plan beyond an edge line of the triangle of the
// piece and the view point is clear of the triangle. A section lies in its body's box, and the
// plane's frame shows distances in the plane no shorter than their plan, so no section point
// comes within this of the triangle: the clipping meets no edge and finds no point inside. The
// margin only needs to exceed the rounding of the cut and the frame, a few nanometres.
constexpr double kClearOfTriangle = 0.01;

// A sector boundary that cannot be found.
class ESectorSplit : public std::runtime_error {
 public:
  ESectorSplit() : std::runtime_error("sector boundary not found") {}
};

// What one sector search builds: the piece and the view point in the frame of their plane (the
// plane's coordinates have z = 0), the plan rectangle searched, the sectors so far and scratch
// lists reused for every section.
class TSectorContext {
 public:
  TSectorContext(const TXYZ& lp1, const TXYZ& lp2, const TXYZ& viewPoint)
      : lp1_(lp1), lp2_(lp2), viewPoint_(viewPoint) {
    rectMin_ = MakeXYZ(std::min({lp1.x, lp2.x, viewPoint.x}), std::min({lp1.y, lp2.y, viewPoint.y}), 0);
    rectMax_ = MakeXYZ(std::max({lp1.x, lp2.x, viewPoint.x}), std::max({lp1.y, lp2.y, viewPoint.y}), 0);
    reach_ = kRayReachFactor * Distance2D(rectMin_, rectMax_);
  }

  // False when the piece and the view point span no plane.
  bool PrepareFrame();
  bool ReachesBody(const TBody& body) const;
  bool ClearOfTriangle(const TBody& body) const;
  // The whole piece is one hidden stretch: a further section leaves it so.
  bool AllHidden() const { return sectors_.size() == 1 && sectors_[0].blended; }
  // Splits the seen sectors by the body's section.
  void HideBy(const TBody& body);
  TRoadSectors Result() const;

 private:
  double AngleFromA(const TXYZ& p) const { return AngleBetweenSegments(v_, a_, v_, p); }
  // Where the ray from the view point through p meets the piece.
  TXYZ BoundaryThrough(const TXYZ& p) const;
  void SplitSeen(const TRoadSector& sector, const TAXYZ& part);
  void Append(bool hidden, const TXYZ& p1, const TXYZ& p2);

  const TXYZ lp1_;
  const TXYZ lp2_;
  const TXYZ viewPoint_;
  TXYZ rectMin_;
  TXYZ rectMax_;
  double reach_ = 0;
  TMatrix4x4 toLocal_{};
  TMatrix4x4 toWorld_{};
  TXYZ a_;
  TXYZ b_;
  TXYZ v_;
  TRoadSectors sectors_;
  TRoadSectors split_;
};

bool TSectorContext::PrepareFrame() {
  const TXYZ normal = PlaneUnitNormal(lp1_, viewPoint_, lp2_);
  if (normal.x == 0 && normal.y == 0 && normal.z == 0) return false;
  BuildLocalFrame(toLocal_, toWorld_, viewPoint_, normal, 0);
  a_ = TransformPoint(lp1_, toLocal_);
  b_ = TransformPoint(lp2_, toLocal_);
  v_ = TransformPoint(viewPoint_, toLocal_);
  sectors_.assign(1, TRoadSector{false, 0, a_, b_, {}});
  return true;
}

// Only bodies whose box reaches the search rectangle in plan are cut.
bool TSectorContext::ReachesBody(const TBody& body) const {
  return body.Visible && body.BoundBox[0].x <= rectMax_.x && body.BoundBox[1].x >= rectMin_.x &&
         body.BoundBox[0].y <= rectMax_.y && body.BoundBox[1].y >= rectMin_.y;
}

// Clear when the box's four plan corners all stand beyond one edge line of the triangle, on the
// side away from its third corner. An edge without length in plan, or a triangle without area in
// plan, clears nothing; so does a comparison with a value that is not a number.
bool TSectorContext::ClearOfTriangle(const TBody& body) const {
  const TXYZ corners[3] = {lp1_, viewPoint_, lp2_};
  const TXYZ& low = body.BoundBox[0];
  const TXYZ& high = body.BoundBox[1];
  for (int e = 0; e < 3; ++e) {
    const TXYZ& p = corners[e];
    const TXYZ& q = corners[(e + 1) % 3];
    const TXYZ& r = corners[(e + 2) % 3];
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double reach = kClearOfTriangle * std::hypot(dx, dy);
    const double inside = dx * (r.y - p.y) - dy * (r.x - p.x);
    if (!(reach > 0) || inside == 0) continue;
    const auto beyond = [&](double x, double y) {
      const double side = dx * (y - p.y) - dy * (x - p.x);
      return inside > 0 ? side < -reach : side > reach;
    };
    if (beyond(low.x, low.y) && beyond(low.x, high.y) && beyond(high.x, low.y) && beyond(high.x, high.y))
      return true;
  }
  return false;
}

void TSectorContext::HideBy(const TBody& body) {
  for (TAXYZ& section : body.CutByPlane(lp1_, viewPoint_, lp2_)) {
    TransformPointsInPlace(section, toLocal_);
    const TAXYZ part = ClipPolygonByTriangle(section, a_, v_, b_);
    if (part.empty()) continue;
    split_.clear();
    for (const TRoadSector& sector : sectors_) {
      if (sector.blended) {
        Append(true, sector.p1, sector.p2);
      } else {
        SplitSeen(sector, part);
      }
    }
    sectors_.swap(split_);
  }
}

// Appends a stretch to the split list; one of the same state before it only takes its end.
void TSectorContext::Append(bool hidden, const TXYZ& p1, const TXYZ& p2) {
  if (!split_.empty() && split_.back().blended == hidden) {
    split_.back().p2 = p2;
    return;
  }
  split_.push_back(TRoadSector{hidden, 0, p1, p2, {}});
}

TXYZ TSectorContext::BoundaryThrough(const TXYZ& p) const {
  TXYZ x;
  if (!SegmentsIntersection2D(v_, PointAlongLine(v_, p, reach_), a_, b_, x)) throw ESectorSplit();
  return x;
}

// The part of a section inside the triangle of the piece and the view point splits a seen
// sector by the angles at the view point, measured from the direction to the piece's start.
void TSectorContext::SplitSeen(const TRoadSector& sector, const TAXYZ& part) {
  if (part.size() < 2) {
    Append(false, sector.p1, sector.p2);
    return;
  }
  const double a1 = AngleFromA(sector.p1);
  const double a2 = AngleFromA(sector.p2);
  double largest = a1;
  double smallest = a2;
  TXYZ largestVertex;
  TXYZ smallestVertex;
  for (const TXYZ& p : part) {
    const double angle = AngleFromA(p);
    if (angle > largest) {
      largest = angle;
      largestVertex = p;
    }
    if (angle < smallest) {
      smallest = angle;
      smallestVertex = p;
    }
  }
  if (!(largest > a1) || !(smallest < a2)) {
    Append(false, sector.p1, sector.p2);  // outside the sector's angles
    return;
  }
  const bool coversStart = smallest <= a1 || std::fabs(smallest - a1) <= kSectorEndAngle;
  const bool coversEnd = largest >= a2 || std::fabs(largest - a2) <= kSectorEndAngle;
  if (coversStart && coversEnd) {
    Append(true, sector.p1, sector.p2);
  } else if (coversStart) {
    const TXYZ x = BoundaryThrough(largestVertex);
    Append(true, sector.p1, x);
    Append(false, x, sector.p2);
  } else if (coversEnd) {
    const TXYZ x = BoundaryThrough(smallestVertex);
    Append(false, sector.p1, x);
    Append(true, x, sector.p2);
  } else {
    const TXYZ x1 = BoundaryThrough(smallestVertex);
    const TXYZ x2 = BoundaryThrough(largestVertex);
    Append(false, sector.p1, x1);
    Append(true, x1, x2);
    Append(false, x2, sector.p2);
  }
}

TRoadSectors TSectorContext::Result() const {
  TRoadSectors result = sectors_;
  for (TRoadSector& sector : result) {
    sector.p1 = TransformPoint(sector.p1, toWorld_);
    sector.p2 = TransformPoint(sector.p2, toWorld_);
    sector.ViewPoint = viewPoint_;
  }
  return result;
}

// The piece moved sideways by DeltaShift towards the receiver (none on the piece's line).
void ShiftTowards(TXYZ& a, TXYZ& b, const TXYZ& receiver, double DeltaShift) {
  if (!(DeltaShift > 0)) return;
  const double side = CrossProduct2D(a, b, receiver);
  if (side == 0) return;
  const TXYZ normal = LeftNormal2D(a, b);
  const double shift = side > 0 ? DeltaShift : -DeltaShift;
  a = PointAlongDirection(a, normal, shift);
  b = PointAlongDirection(b, normal, shift);
}

}  // namespace

TRoadSectors SearchLineSectors(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& lp1,
                               const TXYZ& lp2, const TXYZ& viewPoint, TSectorBodies which,
                               const TBodyIndex* index) {
  TSectorContext context(lp1, lp2, viewPoint);
  if (!context.PrepareFrame()) return {TRoadSector{false, 0, lp1, lp2, viewPoint}};
  const bool onlyThoseThatCanHide = which == TSectorBodies::OnlyThoseThatCanHide;
  const auto ask = [&](const TBody& body) {
    if (!context.ReachesBody(body)) return;
    if (onlyThoseThatCanHide && context.ClearOfTriangle(body)) return;
    context.HideBy(body);
  };
  // The bodies whose box may reach the plan rectangle, in list order, when the index has them.
  TIntScratch scratch;
  std::vector<int>& near = scratch.Items();
  if (index != nullptr &&
      index->BoxesReaching(bodies, std::min({lp1.x, lp2.x, viewPoint.x}),
                           std::min({lp1.y, lp2.y, viewPoint.y}), std::max({lp1.x, lp2.x, viewPoint.x}),
                           std::max({lp1.y, lp2.y, viewPoint.y}), near)) {
    for (int position : near) {
      if (onlyThoseThatCanHide && context.AllHidden()) break;
      ask(*bodies[static_cast<std::size_t>(position)]);
    }
    return context.Result();
  }
  for (const auto& body : bodies) {
    if (onlyThoseThatCanHide && context.AllHidden()) break;
    ask(*body);
  }
  return context.Result();
}

TRoadSectors TWorldQueries::FindLineSectors(const TXYZ& lp1, const TXYZ& lp2, const TXYZ& viewPoint) const {
  try {
    return SearchLineSectors(world_.WBodyes, lp1, lp2, viewPoint, TSectorBodies::OnlyThoseThatCanHide,
                             world_.BodyIndex());
  } catch (const ESectorSplit&) {
    // No boundary where the view point lies on the piece's line: the whole piece is seen.
  }
  return {TRoadSector{false, 0, lp1, lp2, viewPoint}};
}

TAXYZ TWorldQueries::FindLineSectorsPoints(const TXYZ& lp1, const TXYZ& lp2, const TXYZ& viewPoint) const {
  TAXYZ points;
  const TRoadSectors sectors = FindLineSectors(lp1, lp2, viewPoint);
  for (const TRoadSector& sector : sectors) points.push_back(sector.p1);
  if (!sectors.empty()) points.push_back(sectors.back().p2);
  return points;
}

TLinePointsArray TWorldQueries::MakeISORoadPointsBySectors(const TAXYZ& RoadPoints, const TXYZ& MicPnt,
                                                           double DeltaShift) const {
  TLinePointsArray result;
  if (world_.SoundCommander == nullptr) return result;
  for (std::size_t i = 0; i + 1 < RoadPoints.size(); ++i) {
    TXYZ a = RoadPoints[i];
    TXYZ b = RoadPoints[i + 1];
    ShiftTowards(a, b, MicPnt, DeltaShift);
    const TAXYZ boundaries = FindLineSectorsPoints(a, b, MicPnt);
    if (boundaries.empty()) continue;
    const TLinePointsArray points =
        world_.SoundCommander->Propagation.SplitLineFromNearestPoint(boundaries, MicPnt, 0);
    result.insert(result.end(), points.begin(), points.end());
  }
  return result;
}

TRoadSectors TWorldQueries::MakeRoadSectors(const TAXYZ& RoadPoints, const TXYZ& MicPnt,
                                            double DeltaShift) const {
  TRoadSectors result;
  for (std::size_t i = 0; i + 1 < RoadPoints.size(); ++i) {
    TXYZ a = RoadPoints[i];
    TXYZ b = RoadPoints[i + 1];
    ShiftTowards(a, b, MicPnt, DeltaShift);
    const TRoadSectors sectors = FindLineSectors(a, b, MicPnt);
    result.insert(result.end(), sectors.begin(), sectors.end());
  }
  return result;
}
