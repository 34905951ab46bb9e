// Questions the world answers along a segment over all its bodies (or over a list of them): the
// nearest crossing, with or without filters, the relief crossing, and the ordered lists of every
// crossing with the bodies and with the forest strips.
//
// Everything here only reads the world and keeps its working data in locals and in buffers of the
// calling thread: the tracing and the parallel point calculation call it from their tasks. When
// the preparation of a calculation has indexed the bodies (BodyIndex.h), a query over the world
// walks only the bodies whose box the segment may reach and whose faces it may cross, in list
// order, and so gives the answer of the whole list's scan.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/Predicates.h"
#include "core/ScratchBuffers.h"
#include "core/SegmentReach.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/WorldQueries.h"

namespace {

// A relief crossing this close (per axis) to a filter point has been dealt with already.
constexpr double kFilterPointTolerance = 0.001;
// A distance computed from the rounded coordinates of a point is within this share of the exact
// one (a few units of the last place, far inside it).
constexpr double kDistanceRounding = 1e-9;
// A segment cut past the nearest crossing held reaches this much farther (m), far beyond the
// rounding of a crossing's place along it.
constexpr double kPastBest = 1e-3;

// The filters of every obstacle query: visible, not a forest strip, and the segment reaches the
// body's box.
bool IsObstacleTested(const TBody& body, const TXYZ& pBeg, const TXYZ& pEnd) {
  if (!body.Visible || body.BodyTip == kBodyForest) return false;
  return SegmentBoxOverlap(pBeg, pEnd, body.BoundBox[0], body.BoundBox[1]);
}

// A road blocks by its active faces, every other body by all of its faces (those the segment
// may cross, in list order).
template <typename Visit>
void ForEachObstacleFace(const TBody& body, const TXYZ& pBeg, const TXYZ& pEnd, Visit visit) {
  if (body.BodyTip == kBodyRoad) {
    for (TFace* face : body.ActiveFaces) visit(face);
  } else {
    body.ForEachFaceNearSegment(pBeg, pEnd, visit);
  }
}

// Calls visit(TBody*) on the bodies of the world's list that the segment a-b may reach, in list
// order: the index's candidates when it is current, else every body. The visitor still applies
// every filter of its query: the index only leaves out bodies whose box the segment is wholly
// beyond on one side or none of whose faces it can cross.
template <typename Visit>
void ForEachBodyNearSegment(const TWorld& world, const TXYZ& a, const TXYZ& b, Visit visit) {
  const TBodyIndex* index = world.BodyIndex();
  if (index != nullptr) {
    TIntScratch scratch;
    std::vector<int>& positions = scratch.Items();
    if (index->NearSegment(world.WBodyes, a, b, positions)) {
      for (int position : positions) visit(world.WBodyes[static_cast<std::size_t>(position)].get());
      return;
    }
  }
  for (const auto& body : world.WBodyes) visit(body.get());
}

// The same for a list of bodies given by the caller: every body of it.
template <typename Visit>
void ForEachBodyNearSegment(const std::vector<TBody*>& bodies, const TXYZ&, const TXYZ&, Visit visit) {
  for (TBody* body : bodies) visit(body);
}

bool IsFilterPoint(const TAXYZ& points, const TXYZ& p) {
  return std::any_of(points.begin(), points.end(),
                     [&p](const TXYZ& q) { return SamePoint3D(p, q, kFilterPointTolerance); });
}

// What the filter forms leave out: the bodies of the list (never the relief) and, on the relief,
// the crossings at the filter points.
struct TCrossingFilter {
  const std::vector<TBody*>* FilterList = nullptr;
  const TAXYZ* FilterPoints = nullptr;
  const TBody* Relief = nullptr;

  bool SkipsBody(const TBody* body) const {
    if (FilterList == nullptr || body == Relief) return false;
    return std::find(FilterList->begin(), FilterList->end(), body) != FilterList->end();
  }
  bool SkipsCrossing(const TBody* body, const TXYZ& p) const {
    return FilterPoints != nullptr && body == Relief && IsFilterPoint(*FilterPoints, p);
  }
};

struct TNearestCrossing {
  TXYZ point;
  TBody* body = nullptr;
  TFace* face = nullptr;
};

// The nearest crossing found so far over bodies asked in any order: a crossing replaces the one
// held when it lies strictly nearer, or as near on a body earlier in the list (the faces of one
// body are asked in their order, and the earlier face keeps an equal distance), so that the
// crossing held at the end is the one the scan in list order keeps: the nearest, the earliest of
// equal ones. A search for any crossing (anyWillDo) holds the first it meets and asks no more.
struct TNearestSearch {
  TNearestSearch(const TXYZ& pBeg, const TXYZ& pEnd, bool frontOnly, const TCrossingFilter& filter,
                 bool anyWillDo = false)
      : pBeg(pBeg),
        pEnd(pEnd),
        frontOnly(frontOnly),
        anyWillDo(anyWillDo),
        filter(filter),
        length(Distance3D(pBeg, pEnd)),
        best(length) {}

  // Forgets what was found.
  void Reset() {
    best = length;
    bestOrder = SIZE_MAX;
    nearest = {};
    done = false;
  }

  // Asks the faces of the body at list position `order`.
  void Ask(TBody* body, std::size_t order) { Ask(body, order, pEnd); }
  // The same asking only the faces the segment may cross before `reach`, a point of it: a face
  // crossed farther on is not asked.
  void Ask(TBody* body, std::size_t order, const TXYZ& reach) {
    if (done) return;
    ForEachObstacleFace(*body, pBeg, reach, [&](TFace* face) {
      if (done) return false;
      // Most faces asked are told apart by their plane values at the two ends, computed here as
      // the face's own tests compute them: a segment starting behind the plane enters no face from
      // the front (HasFrontIntersect's first test), and one with both ends on one side, or on the
      // plane, crosses none (SegmentPlaneIntersectionABCD's). Values not numbers go to the test.
      const double atBeg = face->PlaneValue(pBeg);
      if (frontOnly && atBeg < 0) return true;
      const double atEnd = face->PlaneValue(pEnd);
      if ((atBeg >= 0 && atEnd >= 0) || (atBeg <= 0 && atEnd <= 0)) return true;
      TXYZ crossing;
      if (!face->HasIntersect(pBeg, pEnd, crossing)) return true;
      if (filter.SkipsCrossing(body, crossing)) return true;
      const double distance = Distance3D(pBeg, crossing);
      if (distance < best || (distance == best && order < bestOrder)) {
        best = distance;
        bestOrder = order;
        nearest = {crossing, body, face};
        // Only a crossing strictly nearer than the end counts (FindNearestCrossing).
        done = anyWillDo && best < length;
      }
      return !done;
    });
  }

  const TXYZ& pBeg;
  const TXYZ& pEnd;
  const bool frontOnly;
  const bool anyWillDo;
  // A crossing is held and any will do: nothing more is asked.
  bool done = false;
  const TCrossingFilter& filter;
  const double length;
  // Only a crossing strictly nearer than the segment's end counts.
  double best;
  std::size_t bestOrder = SIZE_MAX;
  TNearestCrossing nearest;
};

// The least distance from the segment's start at which a crossing with a body of that reach can
// lie, a little short of it for the rounding of the distances: a crossing lies within the reach
// widened by the segment's allowance (TSegmentReach), so its distance is at least that of the
// widened box. 0 for a reach everywhere.
double LeastCrossingDistance(const TSegmentReachTest& segment, const TSegmentReach& reach, const TXYZ& pBeg) {
  if (reach.IsEverywhere()) return 0;
  const double slack = segment.Slack(reach.PerLength(), reach.Magnitude());
  const auto apart = [slack](double p, double lo, double hi) {
    return std::max({lo - slack - p, 0.0, p - hi - slack});
  };
  const double dx = apart(pBeg.x, reach.Min().x, reach.Max().x);
  const double dy = apart(pBeg.y, reach.Min().y, reach.Max().y);
  const double dz = apart(pBeg.z, reach.Min().z, reach.Max().z);
  return std::sqrt(dx * dx + dy * dy + dz * dz) * (1 - kDistanceRounding);
}

// The point of the segment a little past the distance `best` from its start (its end when that is
// past it): every crossing at that distance or nearer lies before it, rounding included.
TXYZ PastDistance(const TXYZ& pBeg, const TXYZ& pEnd, double best) {
  const double length = Distance3D(pBeg, pEnd);
  const double reach = best * (1 + kDistanceRounding) + kPastBest;
  if (!(reach < length)) return pEnd;
  const double t = reach / length;
  return MakeXYZ(pBeg.x + t * (pEnd.x - pBeg.x), pBeg.y + t * (pEnd.y - pBeg.y),
                 pBeg.z + t * (pEnd.z - pBeg.z));
}

// The nearest crossing over an indexed world's candidates, in batches away from the segment's
// start: within a batch asked from the nearest reach out, and once a crossing is held, the bodies
// (and then the batches) whose crossings must all lie farther are not asked. The relief, whose
// box holds every segment and whose faces along the whole segment would be asked first, is asked
// last, only along the part of the segment before the nearest crossing held then: a face crossed
// farther on cannot be the nearest. False when the list is not the one indexed: the caller then
// scans it.
bool NearestOverIndexedCandidates(const TWorld& world, const TSegmentReachTest& segment, TNearestSearch& search) {
  const TBodyIndex& index = *world.BodyIndex();
  if (!index.Indexes(world.WBodyes)) return false;
  struct TCandidate {
    double least;
    int position;
  };
  TIntScratch scratch;
  std::vector<int>& batch = scratch.Items();
  // A batch holds a few bodies: on the stack unless it is long.
  constexpr std::size_t kOnStack = 16;
  std::array<TCandidate, kOnStack> onStack;
  std::vector<TCandidate> onHeap;
  TSegmentReachGrid::TWalk walk = index.WalkAlong(segment, search.pBeg, search.pEnd);
  double batchLeast = 0;
  TBody* relief = nullptr;
  std::size_t reliefPosition = 0;
  while (walk.Next(batch, batchLeast)) {
    if (batchLeast > search.best) break;
    TCandidate* candidates = onStack.data();
    if (batch.size() > kOnStack) {
      onHeap.resize(batch.size());
      candidates = onHeap.data();
    }
    std::size_t count = 0;
    for (int position : batch) {
      if (!index.Indexes(world.WBodyes, position)) return false;
      TBody* body = world.WBodyes[static_cast<std::size_t>(position)].get();
      // The filter list first: it holds the bodies a trace has dealt with, which its segments
      // graze, and it needs only the body's address.
      if (body == nullptr || search.filter.SkipsBody(body) || !IsObstacleTested(*body, search.pBeg, search.pEnd))
        continue;
      if (body == world.Relief && body->HasFaceIndex()) {
        relief = body;
        reliefPosition = static_cast<std::size_t>(position);
        continue;
      }
      candidates[count++] = {LeastCrossingDistance(segment, index.ReachOf(position), search.pBeg), position};
    }
    std::sort(candidates, candidates + count, [](const TCandidate& a, const TCandidate& b) {
      return a.least < b.least || (a.least == b.least && a.position < b.position);
    });
    for (std::size_t k = 0; k < count; ++k) {
      if (candidates[k].least > search.best) break;
      const auto position = static_cast<std::size_t>(candidates[k].position);
      search.Ask(world.WBodyes[position].get(), position);
      if (search.done) return true;
    }
  }
  if (relief != nullptr)
    search.Ask(relief, reliefPosition, PastDistance(search.pBeg, search.pEnd, search.best));
  return true;
}

// The crossing nearest to pBeg over the bodies in list order and their faces in order: only a
// strictly nearer crossing replaces the one held, so the earliest of equal crossings wins; it
// counts only when it lies strictly closer than pEnd. Bodies is the world or a list of bodies.
// With anyWillDo, the first crossing that counts, wherever it lies.
template <typename Bodies>
bool FindNearestCrossing(const Bodies& bodies, const TXYZ& pBeg, const TXYZ& pEnd, bool frontOnly,
                         const TCrossingFilter& filter, TNearestCrossing& nearest, bool anyWillDo = false) {
  TNearestSearch search(pBeg, pEnd, frontOnly, filter, anyWillDo);
  const double length = search.best;
  bool asked = false;
  if constexpr (std::is_same_v<Bodies, TWorld>) {
    const TBodyIndex* index = bodies.BodyIndex();
    if (index != nullptr) {
      const TSegmentReachTest segment(pBeg, pEnd);
      asked = NearestOverIndexedCandidates(bodies, segment, search);
      // A list changed behind the index: asked again over the whole list.
      if (!asked) search.Reset();
    }
  }
  if (!asked) {
    std::size_t order = 0;
    ForEachBodyNearSegment(bodies, pBeg, pEnd, [&](TBody* body) {
      const std::size_t position = order++;
      if (body == nullptr || !IsObstacleTested(*body, pBeg, pEnd) || filter.SkipsBody(body)) return;
      search.Ask(body, position);
    });
  }
  nearest = search.nearest;
  if (nearest.face == nullptr || !(length > search.best)) {
    nearest = {};
    return false;
  }
  return true;
}

// Hands the held crossing to the out values of the queries; ResBody and ResFace are null when
// nothing was found, secpoint is written only on a hit.
bool TakeCrossing(bool found, const TNearestCrossing& nearest, TXYZ& secpoint, TBody*& ResBody,
                  TFace*& ResFace) {
  ResBody = nearest.body;
  ResFace = nearest.face;
  if (found) secpoint = nearest.point;
  return found;
}

// The segment's start lies on or in front of the face's plane.
bool StartsInFront(const TFace& face, const TXYZ& pBeg) {
  return !(face.PlaneValue(pBeg) < 0);
}

// The nearest crossing entered from either side; isFront is written only on a hit.
template <typename Bodies>
bool NearestOnEitherSide(const Bodies& bodies, const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint,
                         TBody*& ResBody, TFace*& ResFace, bool& isFront) {
  TNearestCrossing nearest;
  const bool found = FindNearestCrossing(bodies, pBeg, pEnd, false, {}, nearest);
  if (found) isFront = StartsInFront(*nearest.face, pBeg);
  return TakeCrossing(found, nearest, secpoint, ResBody, ResFace);
}

// Appends the crossing and moves it towards the front past every entry strictly farther away.
void InsertByDistance(TOnLineResultArray& list, const TOnLineResult& entry) {
  list.push_back(entry);
  for (std::size_t i = list.size() - 1; i > 0 && list[i - 1].DistToBeg > list[i].DistToBeg; --i) {
    std::swap(list[i - 1], list[i]);
  }
}

}  // namespace

void TWorld::BuildFaceIndexes() {
  for (const auto& body : WBodyes) body->BuildFaceIndex();
  bodyIndex_ = std::make_unique<TBodyIndex>(WBodyes);
}

void TWorld::DropBodyIndex() {
  bodyIndex_.reset();
}

bool TWorldQueries::CheckBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                    TFace*& ResFace) const {
  TNearestCrossing nearest;
  const bool found = FindNearestCrossing(world_, pBeg, pEnd, true, {}, nearest);
  return TakeCrossing(found, nearest, secpoint, ResBody, ResFace);
}

bool TWorldQueries::AnyBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const {
  TNearestCrossing nearest;
  return FindNearestCrossing(world_, pBeg, pEnd, true, {}, nearest, true);
}

bool TWorldQueries::CheckBackFrontBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint,
                                             TBody*& ResBody, TFace*& ResFace, bool& isFront) const {
  return NearestOnEitherSide(world_, pBeg, pEnd, secpoint, ResBody, ResFace, isFront);
}

bool TWorldQueries::CheckListBodyOnLine(const std::vector<TBody*>& BodiesList, const TXYZ& pBeg,
                                        const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody, TFace*& ResFace,
                                        bool& isFront) const {
  return NearestOnEitherSide(BodiesList, pBeg, pEnd, secpoint, ResBody, ResFace, isFront);
}

bool TWorldQueries::CheckBodyOnLineWithFilterList(const std::vector<TBody*>& FilterList,
                                                  const TAXYZ& FilterPoints, const TXYZ& pBeg,
                                                  const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                                  TFace*& ResFace) const {
  TNearestCrossing nearest;
  const TCrossingFilter filter{&FilterList, &FilterPoints, world_.Relief};
  const bool found = FindNearestCrossing(world_, pBeg, pEnd, true, filter, nearest);
  return TakeCrossing(found, nearest, secpoint, ResBody, ResFace);
}

bool TWorldQueries::CheckListBodyOnLineWithFilterList(const std::vector<TBody*>& BodiesList,
                                                      const std::vector<TBody*>& FilterList,
                                                      const TAXYZ& FilterPoints, const TXYZ& pBeg,
                                                      const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                                      TFace*& ResFace) const {
  TNearestCrossing nearest;
  const TCrossingFilter filter{&FilterList, &FilterPoints, world_.Relief};
  const bool found = FindNearestCrossing(BodiesList, pBeg, pEnd, true, filter, nearest);
  return TakeCrossing(found, nearest, secpoint, ResBody, ResFace);
}

bool TWorldQueries::CheckReliefOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint) const {
  if (world_.Relief == nullptr ||
      !SegmentBoxOverlap(pBeg, pEnd, world_.Relief->BoundBox[0], world_.Relief->BoundBox[1]))
    return false;
  // The first face hit in list order, not the nearest one.
  bool found = false;
  world_.Relief->ForEachFaceNearSegment(pBeg, pEnd, [&](TFace* face) {
    TXYZ crossing;
    if (!face->HasFrontIntersect(pBeg, pEnd, crossing)) return true;
    secpoint = crossing;
    found = true;
    return false;
  });
  return found;
}

TOnLineResultArray TWorldQueries::CheckBodiesOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const {
  TOnLineResultArray result;
  ForEachBodyNearSegment(world_, pBeg, pEnd, [&](TBody* body) {
    if (!IsObstacleTested(*body, pBeg, pEnd)) return;
    ForEachObstacleFace(*body, pBeg, pEnd, [&](TFace* face) {
      TXYZ crossing;
      if (!face->HasFrontIntersect(pBeg, pEnd, crossing)) return;
      InsertByDistance(result, {crossing, body, face, Distance3D(pBeg, crossing), true});
    });
  });
  return result;
}

TOnLineResultArray TWorldQueries::CheckForestsOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const {
  TOnLineResultArray result;
  ForEachBodyNearSegment(world_, pBeg, pEnd, [&](TBody* body) {
    if (!body->Visible || body->BodyTip != kBodyForest) return;
    if (!SegmentBoxOverlap(pBeg, pEnd, body->BoundBox[0], body->BoundBox[1])) return;
    body->ForEachFaceNearSegment(pBeg, pEnd, [&](TFace* face) {
      TXYZ crossing;
      if (!face->HasIntersect(pBeg, pEnd, crossing)) return;
      InsertByDistance(result, {crossing, body, face, Distance3D(pBeg, crossing), StartsInFront(*face, pBeg)});
    });
  });
  return result;
}
