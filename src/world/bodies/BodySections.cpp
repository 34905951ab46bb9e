// Cutting a body by a plane: the section walk across the mesh, the cuts built on it (with child
// bodies, with linked bodies limited by the relief's section), a segment draped over the surface,
// and the daylight sectors of a section seen inside an angle.
//
// The cuts only read the body: the sound path tracing runs them from its worker tasks.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/InnerRingMerge.h"
#include "core/MergePiece.h"
#include "core/OneRingMerge.h"
#include "core/PolygonsApart.h"
#include "world/bodies/Body.h"
#include "world/bodies/DaylightSector.h"
#include "world/bodies/LinkedSections.h"
#include "world/bodies/SectionMesh.h"
#include "world/bodies/SectionWalks.h"
#include "world/bodies/SurfaceWalk.h"

namespace {

// A horizontal cut below a body's foot is made this high above the foot.
constexpr double kCutAboveFoot = 0.2;
// The side planes of a daylight sector are spanned by a point this far along the cut's normal.
constexpr double kSectorPlaneSpan = 100;
// Angles of sector bounds that differ less than this (degrees) are one bound.
constexpr double kSectorAngleTolerance = 0.01;
// A sector's cut whose ends lie this far apart (or farther) is closed by its first point.
constexpr double kSectorCloseDistance = 0.01;

// Room a section walk makes for its points at the start.
constexpr std::size_t kFewWalkPoints = 16;

// The section's crossings count plane values below 0.001 as zero (SegmentPlaneIntersectionABCD);
// the face index is asked with a wider margin.
constexpr double kSectionIndexTolerance = 0.002;

// The faces a section walk has visited: a short list searched in turn while it stays short (a
// building's walk visits a few faces), a hash set beyond that.
class TVisitedFaces {
 public:
  bool Contains(const TFace* face) const {
    if (count_ > kFew) return many_.contains(face);
    return std::find(few_.begin(), few_.begin() + static_cast<std::ptrdiff_t>(count_), face) !=
           few_.begin() + static_cast<std::ptrdiff_t>(count_);
  }
  void Insert(const TFace* face) {
    if (Contains(face)) return;
    if (count_ < kFew) {
      few_[count_++] = face;
      return;
    }
    if (count_ == kFew) many_.insert(few_.begin(), few_.end());
    many_.insert(face);
    ++count_;
  }

 private:
  static constexpr std::size_t kFew = 32;
  std::array<const TFace*, kFew> few_{};
  std::size_t count_ = 0;
  std::unordered_set<const TFace*> many_;
};

// Where the section passes an edge: inside it (code 4) or along it (code 3, taken at its second
// vertex).
struct TSectionCrossing {
  TEdge* Edge = nullptr;
  int Code = 0;
  TXYZ Point;
};

// The steps of a section walk of a few faces (a building's): the face left at each step and the
// crossing it was left by. Each step of a walk depends only on the face and the crossing it is
// at, and a crossing only on its edge, so a walk of the same ring from one of these faces, leaving
// it by the same edge, takes the same steps from there on.
struct TWalkRecord {
  static constexpr std::size_t kSteps = 16;
  std::array<const TFace*, kSteps> faces;
  std::array<TSectionCrossing, kSteps> crossings;
  std::size_t count = 0;
  bool complete = true;        // every step is kept
  bool closedAtStart = false;  // the walk closed on its start face, entering it by its first edge
  void Add(const TFace* face, const TSectionCrossing& crossing) {
    if (count == kSteps) {
      complete = false;
      return;
    }
    faces[count] = face;
    crossings[count++] = crossing;
  }
};

bool CrossesSection(TEdge* e, const TWalkPlane& plane, TSectionCrossing& crossing) {
  if (e == nullptr) return false;
  TXYZ x;
  const int code =
      SegmentPlaneIntersectionABCD(e->v1->pnt, e->v2->pnt, plane.a, plane.b, plane.c, plane.d, x);
  if (code == kPlaneSegmentIn) {
    crossing = {e, code, e->v2->pnt};
    return true;
  }
  if (code == kPlaneCrossing) {
    crossing = {e, code, x};
    return true;
  }
  return false;
}

// The face that continues the section beyond the crossing of the current face.
bool NextSectionFace(const TFace* current, const TSectionCrossing& crossing, const TWalkPlane& plane,
                     TFace*& next, TSectionCrossing& nextCrossing) {
  const TEdge* e = crossing.Edge;
  if (crossing.Code == kPlaneCrossing) {
    for (TFace* g : e->Faces) {
      if (g == current) continue;
      for (const TFaceRib& rib : g->Ribs) {
        if (rib.e != e && CrossesSection(rib.e, plane, nextCrossing)) {
          next = g;
          return true;
        }
      }
    }
    return false;
  }
  // Along an edge: on around its second vertex.
  const TMyVertex* v = e->v2;
  for (TFace* g : v->Faces) {
    if (g == current || g->IndexOfEdge(e) > 0) continue;
    const int slot = g->IndexOfVertex(v);
    if (slot < 0) continue;
    const TFaceRib& rib = g->Ribs[static_cast<std::size_t>(slot - 1)];
    if (CrossesSection(rib.e, plane, nextCrossing) || CrossesSection(rib.next, plane, nextCrossing)) {
      next = g;
      return true;
    }
  }
  return false;
}

// Walks the section from a face over its neighbours. It ends closed (its start point repeated)
// when it comes to a face visited before, and open where it leaves the mesh (the crossing on the
// border is not taken). Each step visits a new face, so the walk ends after the body's faces.
TAXYZ WalkSection(TFace* start, const TSectionCrossing& first, const TWalkPlane& plane,
                  TVisitedFaces& visited, TWalkRecord* record = nullptr) {
  TAXYZ points;
  // A building's walk passes a few faces: room for them at once instead of growing step by step.
  points.reserve(kFewWalkPoints);
  TFace* face = start;
  TSectionCrossing crossing = first;
  while (true) {
    visited.Insert(face);
    if (record != nullptr) record->Add(face, crossing);
    TFace* next = nullptr;
    TSectionCrossing nextCrossing;
    if (!NextSectionFace(face, crossing, plane, next, nextCrossing)) return points;
    points.push_back(crossing.Point);
    if (visited.Contains(next)) {
      if (points.size() >= 2) {
        points.push_back(first.Point);
        if (record != nullptr) record->closedAtStart = next == start && nextCrossing.Edge == first.Edge;
      }
      return points;
    }
    face = next;
    crossing = nextCrossing;
  }
}

bool FirstSectionCrossing(const TFace& face, const TWalkPlane& plane, TSectionCrossing& crossing) {
  for (const TFaceRib& rib : face.Ribs) {
    if (CrossesSection(rib.e, plane, crossing)) return true;
  }
  return false;
}

// The walk from a face that has a crossing and is not on a walk yet, added to the cut's walks.
void WalkFromFace(TFace* face, const TWalkPlane& plane, TVisitedFaces& visited, TAAXYZ& result,
                  TWalkRecord* record = nullptr) {
  if (visited.Contains(face)) return;
  TSectionCrossing crossing;
  if (!FirstSectionCrossing(*face, plane, crossing)) return;
  result.push_back(WalkSection(face, crossing, plane, visited, record));
}

// Whether the plane passes the face by: each of its corners lies beyond the index's margin (twice
// the crossing tolerance) on the side of the first, and its edges join its corners. Then each edge
// has both plane values beyond the crossing tolerance with one sign, which
// SegmentPlaneIntersectionABCD answers with no crossing: no walk starts at the face or passes it.
// The values are taken as that test takes them, one per corner instead of two per edge; a value
// that is not a number keeps the face.
bool FaceBeyondPlane(const TFace& face, const TWalkPlane& plane) {
  const auto value = [&plane](const TMyVertex* v) {
    return plane.a * v->pnt.x + plane.b * v->pnt.y + plane.c * v->pnt.z + plane.d;
  };
  const TMyVertex* const c0 = face.Nodes[0].v;
  const TMyVertex* const c1 = face.Nodes[1].v;
  const TMyVertex* const c2 = face.Nodes[2].v;
  if (c0 == nullptr || c1 == nullptr || c2 == nullptr) return false;
  const double v0 = value(c0);
  const bool above = v0 > kSectionIndexTolerance;
  if (!above && !(v0 < -kSectionIndexTolerance)) return false;
  const auto beyond = [above](double v) {
    return above ? v > kSectionIndexTolerance : v < -kSectionIndexTolerance;
  };
  if (!beyond(value(c1)) || !beyond(value(c2))) return false;
  // Slot k's edge joins corners k and k + 1; an edge that does not (a mesh being repaired) is
  // asked as it is.
  const std::array<const TMyVertex*, 4> ring{c0, c1, c2, c0};
  for (std::size_t k = 0; k < 3; ++k) {
    const TEdge* e = face.Ribs[k].e;
    if (e == nullptr) continue;
    const bool joins = (e->v1 == ring[k] && e->v2 == ring[k + 1]) || (e->v1 == ring[k + 1] && e->v2 == ring[k]);
    if (!joins) return false;
  }
  return true;
}

// The walks of a whole cut from every face in list order; the first walk is recorded when asked.
// A face the plane passes by is not asked for a crossing (unless `askEvery`): it has none.
void WalkFromEveryFace(const std::vector<std::unique_ptr<TFace>>& faces, const TWalkPlane& plane,
                       TVisitedFaces& visited, TAAXYZ& result, TWalkRecord* record, bool askEvery = false) {
  for (const auto& f : faces) {
    if (!askEvery && (visited.Contains(f.get()) || FaceBeyondPlane(*f, plane))) continue;
    WalkFromFace(f.get(), plane, visited, result, result.empty() ? record : nullptr);
  }
}

void TidySections(TAAXYZ& sections) {
  for (TAXYZ& polyline : sections) CleanPolygon(polyline);
  std::erase_if(sections, [](const TAXYZ& p) { return p.empty(); });
}

// The walk from `face` taken from the recorded walk of a closed ring when the face is on it and
// its first crossing is the edge the recorded walk left it by: the same points from there round.
bool WalkFromRecord(const TWalkRecord& record, const TFace& face, const TWalkPlane& plane, TAXYZ& points) {
  if (!record.complete || !record.closedAtStart) return false;
  const std::size_t m = record.count;
  std::size_t j = 0;
  while (j < m && record.faces[j] != &face) ++j;
  if (j == m) return false;
  TSectionCrossing crossing;
  if (!FirstSectionCrossing(face, plane, crossing) || crossing.Edge != record.crossings[j].Edge) return false;
  points.clear();
  points.reserve(m + 1);
  for (std::size_t k = 0; k <= m; ++k) points.push_back(record.crossings[(j + k) % m].Point);
  return true;
}

// The frame of a cut: origin p1, local z along the plane's unit normal; or that frame as the caller
// built it.
struct TCutFrame {
  TCutFrame(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) {
    BuildLocalFrame(toLocal, toWorld, p1, PlaneUnitNormal(p1, p2, p3), 0);
  }
  TCutFrame(const TMatrix4x4& local, const TMatrix4x4& world) : toLocal(local), toWorld(world) {}
  TAXYZ In(TAXYZ points) const {
    TransformPointsInPlace(points, toLocal);
    return points;
  }
  TAAXYZ In(TAAXYZ polylines) const {
    for (TAXYZ& p : polylines) TransformPointsInPlace(p, toLocal);
    return polylines;
  }
  TAXYZ Out(TAXYZ points) const {
    TransformPointsInPlace(points, toWorld);
    return points;
  }
  TMatrix4x4 toLocal{};
  TMatrix4x4 toWorld{};
};

// The relief's pieces in one cut. The joins by DoPolygons turn a copy of them in place; the joins
// by DoManyPolygons take the pieces prepared for the plane and keep which form each is in.
struct TReliefCut {
  TAAXYZ* copies = nullptr;
  const std::vector<TMergePiece>* pieces = nullptr;
  std::string reversed;  // a flag per piece; a string holds a few without allocating
  std::size_t Size() const { return copies != nullptr ? copies->size() : pieces->size(); }
};

// How the sections of linked bodies are joined to a body's section: by DoPolygons (mode 3 with
// the relief's section, mode 0 with the others), or all by DoManyPolygons with two reference
// points. The joins by DoManyPolygons follow whether tidying the outline would change it (`tidy`),
// so that an outline is not tidied again and again to the same points.
struct TSectionJoin {
  bool many = false;
  TXYZ reference;
  TXYZ secPoint;
  TAXYZ WithRelief(TAXYZ& outline, bool& tidy, TReliefCut& relief, std::size_t i, bool& mergedTidy) const {
    mergedTidy = false;
    if (!many) {
      tidy = false;
      return DoPolygons(outline, (*relief.copies)[i], 3);
    }
    // Most pieces of the relief's section lie far from the outline: the merge's answer for them
    // comes without walking the rings against each other.
    const TMergePiece& piece = (*relief.pieces)[i];
    bool reversed = relief.reversed[i] != 0;
    TAXYZ merged;  // nothing given back leaves the outline as it is: a tidy one is not copied
    if (!PolygonsApartInPlan(outline, piece)) {
      // Joined a second time, the piece lies within the outline.
      if (!DoManyPolygonsOfInnerRing(outline, tidy, piece, reversed, reference, merged, mergedTidy))
        merged = DoManyPolygons(outline, tidy, piece, reversed, reference, secPoint, mergedTidy);
    } else if (!ApartLeavesOutline(outline, tidy, piece, reversed)) {
      merged = DoManyPolygonsApart(outline, tidy, piece, reversed, mergedTidy);
    }
    relief.reversed[i] = reversed ? 1 : 0;
    return merged;
  }
  TAXYZ WithBody(TAXYZ& outline, bool& tidy, TAXYZ& section, bool& mergedTidy) const {
    mergedTidy = false;
    if (!many) {
      tidy = false;
      return DoPolygons(outline, section, 0);
    }
    if (PolygonsApartInPlan(outline, section)) return DoManyPolygonsApart(outline, tidy, section, mergedTidy);
    // A body's own whole section is mostly the outline's own ring, or lies within the outline the
    // relief's section widened.
    TAXYZ merged;
    if (DoManyPolygonsOfOneRing(outline, tidy, section, reference, merged, mergedTidy)) return merged;
    if (DoManyPolygonsOfInnerRing(outline, tidy, section, reference, merged, mergedTidy)) return merged;
    return DoManyPolygons(outline, tidy, section, reference, secPoint, mergedTidy);
  }
};

// Tidies the outline unless tidying is known to leave it as it is.
void Tidy(TAXYZ& outline, bool& tidy) {
  if (!tidy) tidy = CleanPolygon(outline);
}

// Joins each non-empty section to the outline; a join that gives something replaces the outline,
// empties that section and is tidied. True when anything was joined.
bool JoinSections(TAXYZ& outline, bool& tidy, TAAXYZ& sections, const TSectionJoin& join) {
  bool joined = false;
  for (TAXYZ& section : sections) {
    if (section.empty()) continue;
    bool mergedTidy = false;
    TAXYZ merged = join.WithBody(outline, tidy, section, mergedTidy);
    if (merged.empty()) continue;
    outline = std::move(merged);
    tidy = mergedTidy;
    section.clear();
    Tidy(outline, tidy);
    joined = true;
  }
  return joined;
}

// Limits the outline by the relief's section, then joins the body's own sections to it.
void ReliefStep(TAXYZ& outline, bool& tidy, TReliefCut& reliefCut, bool isRelief, TAAXYZ& sections,
                bool joinSections, const TSectionJoin& join) {
  const std::size_t count = reliefCut.Size();
  if (count > 1 || !isRelief) {
    for (std::size_t i = 0; i < count; ++i) {
      bool limitedTidy = false;
      TAXYZ limited = join.WithRelief(outline, tidy, reliefCut, i, limitedTidy);
      if (limited.empty()) continue;
      outline = std::move(limited);
      tidy = limitedTidy;
    }
  } else if (count == 1 && !join.many) {
    outline = reliefCut.copies->front();
    tidy = false;
  }
  Tidy(outline, tidy);
  if (joinSections) JoinSections(outline, tidy, sections, join);
}

bool AmongBodies(const std::vector<TBody*>& bodies, const TBody* body) {
  return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

}  // namespace

// ---- Plane sections ------------------------------------------------------------------------------

TAAXYZ TBody::CutByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) const {
  TAAXYZ result;
  const TWalkPlane plane = WalkPlaneByPoints(p1, p2, p3);
  TVisitedFaces visited;
  // A face the plane does not come near has no crossing to start from: the index's candidates,
  // in list order, start the same walks as the whole list.
  std::vector<int> candidates;
  if (IndexedPlaneCandidates(plane.a, plane.b, plane.c, plane.d, kSectionIndexTolerance, candidates)) {
    if (const TSectionMesh* mesh = faceIndex_->SectionMesh()) {
      result = mesh->Cut(plane, candidates);
    } else {
      for (int position : candidates)
        WalkFromFace(Faces[static_cast<std::size_t>(position)].get(), plane, visited, result);
    }
  } else {
    WalkFromEveryFace(Faces, plane, visited, result, nullptr);
  }
  TidySections(result);
  return result;
}

TAAXYZ CutAskingEveryFace(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) {
  TAAXYZ result;
  TVisitedFaces visited;
  WalkFromEveryFace(body.Faces, WalkPlaneByPoints(p1, p2, p3), visited, result, nullptr, true);
  TidySections(result);
  return result;
}

TAAXYZ TBody::CutByPlaneXY(TXYZ p1, TXYZ p2, TXYZ p3) const {
  if (p1.z < BoundBox[0].z) {
    const double z = BoundBox[0].z + kCutAboveFoot;
    p1.z = p2.z = p3.z = z;
  }
  return CutByPlane(p1, p2, p3);
}

TAXYZ TBody::OneCutByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* TheFace) const {
  if (TheFace == nullptr) return {};
  const TWalkPlane plane = WalkPlaneByPoints(p1, p2, p3);
  TSectionCrossing crossing;
  if (!FirstSectionCrossing(*TheFace, plane, crossing)) return {};
  TVisitedFaces visited;
  TAXYZ polyline = WalkSection(TheFace, crossing, plane, visited);
  CleanPolygon(polyline);
  return polyline;
}

void CutWholeAndThroughFace(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* face,
                            TAAXYZ& whole, TAXYZ& throughFace, bool* fromWholeWalk) {
  if (fromWholeWalk != nullptr) *fromWholeWalk = false;
  // Without a face index the whole cut walks from every face in list order.
  if (body.HasFaceIndex() || face == nullptr) {
    whole = body.CutByPlane(p1, p2, p3);
    throughFace = body.OneCutByPlane(p1, p2, p3, face);
    return;
  }
  TWalkRecord record;
  const TWalkPlane plane = WalkPlaneByPoints(p1, p2, p3);
  whole.clear();
  TVisitedFaces visited;
  WalkFromEveryFace(body.Faces, plane, visited, whole, &record);
  TidySections(whole);
  if (WalkFromRecord(record, *face, plane, throughFace)) {
    CleanPolygon(throughFace);
    if (fromWholeWalk != nullptr) *fromWholeWalk = true;
    return;
  }
  throughFace = body.OneCutByPlane(p1, p2, p3, face);
}

TAXYZ TBody::CutByPlaneWithChilds(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) const {
  const TAAXYZ own = CutByPlane(p1, p2, p3);
  if (own.empty()) return {};
  const TCutFrame frame(p1, p2, p3);
  TAXYZ outline = frame.In(own.front());
  for (const TBody* child : ChildBodyes) {
    if (child == this || child->BodyTip == kBodyRelief || !child->Visible) continue;
    for (TAXYZ section : frame.In(child->CutByPlane(p1, p2, p3))) {
      TAXYZ joined = DoPolygons(outline, section, 0);
      if (!joined.empty()) outline = std::move(joined);
    }
  }
  return frame.Out(outline);
}

// ---- Sections joined with linked bodies ---------------------------------------------------------

namespace {

// Joins the sections of the bodies linked to `from` (and, recursively, of those linked to them)
// to the outline. `lastSections` receives what is left of the sections of the last body joined.
void JoinLinkedBodies(const TBody& origin, const TBody& from, TAXYZ& outline, bool& tidy, std::vector<TBody*>& done,
                      const TCutFrame& frame, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                      const TSectionJoin& join, TAAXYZ& lastSections, bool& anyJoined) {
  for (TBody* linked : from.LinkedBodyes) {
    if (linked == &origin || linked->BodyTip == kBodyRelief || !linked->Visible) continue;
    if (join.many && linked->BodyTip == kBodyForest) continue;
    if (AmongBodies(done, linked)) continue;
    TAAXYZ sections = frame.In(linked->CutByPlane(p1, p2, p3));
    if (!JoinSections(outline, tidy, sections, join)) continue;
    // Each body joins once: the list of bodies done ends the recursion.
    done.push_back(linked);
    lastSections = sections;
    anyJoined = true;
    JoinLinkedBodies(origin, *linked, outline, tidy, done, frame, p1, p2, p3, join, lastSections, anyJoined);
  }
}

TAXYZ CutWithLinkedBodies(const TBody& body, const TCutFrame& frame, const TXYZ& p1, const TXYZ& p2,
                          const TXYZ& p3, TFace* TheFace, std::vector<TBody*>& done, TReliefCut& reliefCut,
                          const TSectionJoin& join) {
  const bool isRelief = body.BodyTip == kBodyRelief;
  // Joined by DoManyPolygons, the relief's own sections are not joined: they are not even cut.
  const bool joinOwn = !join.many || !isRelief;
  TAXYZ outline;
  TAAXYZ sections;
  if (joinOwn) {
    CutWholeAndThroughFace(body, p1, p2, p3, TheFace, sections, outline);
  } else {
    outline = body.OneCutByPlane(p1, p2, p3, TheFace);
  }
  if (outline.empty()) return {};
  outline = frame.In(std::move(outline));
  sections = frame.In(std::move(sections));
  bool tidy = false;
  ReliefStep(outline, tidy, reliefCut, isRelief, sections, joinOwn, join);
  if (!isRelief || join.many) {
    TAAXYZ lastSections;
    bool anyJoined = false;
    JoinLinkedBodies(body, body, outline, tidy, done, frame, p1, p2, p3, join, lastSections, anyJoined);
    if (anyJoined) sections = std::move(lastSections);
  }
  ReliefStep(outline, tidy, reliefCut, isRelief, sections, joinOwn, join);
  return frame.Out(std::move(outline));
}

}  // namespace

TAXYZ TBody::OneCutByPlaneWithLinkedBodyes(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* TheFace,
                                           std::vector<TBody*>& DoneLinkedBodyes, TAAXYZ ReliefCut) const {
  TReliefCut relief;
  relief.copies = &ReliefCut;
  return CutWithLinkedBodies(*this, TCutFrame(p1, p2, p3), p1, p2, p3, TheFace, DoneLinkedBodyes, relief,
                             TSectionJoin{});
}

TAXYZ TBody::OneCutByPlaneWithLinkedBodyes2015(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                                               const TXYZ& SecPoint, TFace* TheFace,
                                               std::vector<TBody*>& DoneLinkedBodyes,
                                               TAAXYZ ReliefCut) const {
  const TCutFrame frame(p1, p2, p3);
  std::vector<TMergePiece> pieces;
  pieces.reserve(ReliefCut.size());
  for (TAXYZ& polyline : ReliefCut) pieces.emplace_back(std::move(polyline));
  return CutWithLinkedBodiesInFrame(*this, p1, p2, p3, SecPoint, TheFace, DoneLinkedBodyes, pieces, frame.toLocal,
                                    frame.toWorld);
}

TAXYZ CutWithLinkedBodiesInFrame(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                                 const TXYZ& secPoint, TFace* face, std::vector<TBody*>& done,
                                 const std::vector<TMergePiece>& reliefPieces, const TMatrix4x4& toLocal,
                                 const TMatrix4x4& toWorld) {
  const TCutFrame frame(toLocal, toWorld);
  TSectionJoin join;
  join.many = true;
  join.reference = TransformPoint(p1, frame.toLocal);
  join.secPoint = TransformPoint(secPoint, frame.toLocal);
  TReliefCut relief;
  relief.pieces = &reliefPieces;
  relief.reversed.assign(reliefPieces.size(), 0);
  return CutWithLinkedBodies(body, frame, p1, p2, p3, face, done, relief, join);
}

// ---- A segment draped over the surface -----------------------------------------------------------

TAXYZ TBody::CutBySegment(const TXYZ& p1, const TXYZ& p2, const TXYZ& normal, bool useNormal) const {
  TAXYZ result;
  TFace* f1 = nullptr;
  TFace* f2 = nullptr;
  for (const auto& f : Faces) {
    if (f->PointOnFace(p1)) f1 = f.get();
    if (f->PointOnFace(p2)) f2 = f.get();
    if (f1 != nullptr && f2 != nullptr) break;
  }
  if (f1 == nullptr || f2 == nullptr) return result;
  if (f1 == f2) return {p1, p2};

  result.push_back(p1);
  const TXYZ up = PointAlongDirection(p2, useNormal ? normal : f1->Normal, Distance3D(p1, p2));
  const TWalkPlane plane = WalkPlaneByPoints(p1, p2, up);
  TSurfaceExit exit;
  if (!FirstSurfaceExit(*f1, plane, p1, p2, exit)) return {};
  bool reached = false;
  for (const TSurfaceWalkStep& step : WalkSurface(*f1, exit, plane, f2, Faces.size(), reached)) {
    result.push_back(step.Entry);
  }
  if (reached) result.push_back(p2);
  return result;
}

// ---- Daylight sectors of a section ---------------------------------------------------------------

namespace {

// The outline of a polygon clipped to the wedge: its points inside the triangle p1, p2, p3 and the
// points where its edges enter or leave the wedge between the side planes.
TAXYZ ClipToWedge(const TAXYZ& polygon, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                  const TWalkPlane& right, const TWalkPlane& left) {
  const auto value = [](const TWalkPlane& pl, const TXYZ& p) {
    return pl.a * p.x + pl.b * p.y + pl.c * p.z + pl.d;
  };
  TAXYZ chain;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const TXYZ& a = polygon[i];
    const TXYZ& b = polygon[i + 1];
    if (PointInTriangleByArea(p1, p2, p3, a)) chain.push_back(a);
    TAXYZ crossings;
    for (const auto& [side, other] : {std::pair{&right, &left}, std::pair{&left, &right}}) {
      TXYZ x;
      const int code = SegmentPlaneIntersectionABCD(a, b, side->a, side->b, side->c, side->d, x);
      if (code == kPlaneCrossing && value(*other, x) > 0) crossings.push_back(x);
    }
    if (crossings.size() == 2 && Distance3D(a, crossings[1]) < Distance3D(a, crossings[0])) {
      std::swap(crossings[0], crossings[1]);
    }
    chain.insert(chain.end(), crossings.begin(), crossings.end());
  }
  return chain;
}

// The sum of the areas of the triangles the chain makes with p.
double FanArea(const TXYZ& p, const TAXYZ& chain) {
  double area = 0;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) area += TriangleArea(p, chain[i], chain[i + 1]);
  return area;
}

// The bounds of a sector from its cut, and the front: the part of the cut nearer to p1.
void SetSectorBounds(TSector& sector, const TXYZ& p1, const TXYZ& p2) {
  TAXYZ ring = sector.Cut;
  if (ring.size() > 1 && Distance3D(ring.front(), ring.back()) < kSectorCloseDistance) ring.pop_back();
  if (ring.empty()) return;
  std::size_t leftIndex = 0, rightIndex = 0;
  double leftAng = -1, rightAng = 361;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double ang = AngleBetweenSegments(p1, p2, p1, ring[i]);
    const double d = Distance3D(p1, ring[i]);
    if (ang > leftAng + kSectorAngleTolerance ||
        (std::fabs(ang - leftAng) <= kSectorAngleTolerance && d < Distance3D(p1, ring[leftIndex]))) {
      leftAng = ang;
      leftIndex = i;
    }
    if (ang < rightAng - kSectorAngleTolerance ||
        (std::fabs(ang - rightAng) <= kSectorAngleTolerance && d < Distance3D(p1, ring[rightIndex]))) {
      rightAng = ang;
      rightIndex = i;
    }
  }
  sector.LeftAng = leftAng;
  sector.LeftPnt = ring[leftIndex];
  sector.RightAng = rightAng;
  sector.RightPnt = ring[rightIndex];
  sector.FullAng = leftAng - rightAng;
  sector.SecExists = true;
  sector.BegPnt = p1;
  const auto chainFrom = [&ring](std::size_t from, std::size_t to) {
    TAXYZ chain;
    for (std::size_t i = from;; i = (i + 1) % ring.size()) {
      chain.push_back(ring[i]);
      if (i == to || chain.size() > ring.size()) break;
    }
    return chain;
  };
  const TAXYZ rightToLeft = chainFrom(rightIndex, leftIndex);
  const TAXYZ leftToRight = chainFrom(leftIndex, rightIndex);
  sector.Front = FanArea(p1, rightToLeft) <= FanArea(p1, leftToRight) ? rightToLeft : leftToRight;
}

}  // namespace

std::vector<TSector> TBody::CutBySector(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, const TAAXYZ& PlaneCut) {
  std::vector<TSector> sectors;
  const TXYZ q = PointAlongDirection(p1, PlaneUnitNormal(p1, p2, p3), kSectorPlaneSpan);
  const TWalkPlane right = WalkPlaneByPoints(p1, q, p2);
  const TWalkPlane left = WalkPlaneByPoints(p1, p3, q);
  for (const TAXYZ& source : PlaneCut) {
    TAXYZ polygon = source;
    CleanPolygon(polygon);
    TAXYZ chain = ClipToWedge(polygon, p1, p2, p3, right, left);
    if (chain.empty()) continue;
    if (Distance3D(chain.front(), chain.back()) >= kSectorCloseDistance) chain.push_back(chain.front());
    TSector sector;
    sector.Cut = std::move(chain);
    sector.Poly = polygon;
    sector.Body = this;
    sectors.push_back(std::move(sector));
  }
  for (TSector& sector : sectors) SetSectorBounds(sector, p1, p2);
  return sectors;
}
