#include "core/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/PointTree.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"

namespace {

// A closing copy of the first point is recognised at this distance on every axis.
constexpr double kClosingPointTol = 0.001;
// Three points whose plan cross product is below this make no triangle.
constexpr double kDegenerateTriangle = 0.001;
// An ear whose smallest angle (degrees) is not above this is a sliver and is not cut.
constexpr double kSliverAngle = 0.001;
// How far (metres) from an ear's closing diagonal a ring node still counts as lying on it.
constexpr double kOnDiagonalTolerance = 1e-7;
// Notch filling gives up after this many rounds.
constexpr int kMaxNotchRounds = 200;

bool IsClosed(const TAXYZ& Points) {
  return Points.size() > 1 && SamePoint3D(Points.back(), Points.front(), kClosingPointTol);
}

// Number of vertices without a closing copy of the first point.
int OpenCount(const TAXYZ& Points) {
  return static_cast<int>(Points.size()) - (IsClosed(Points) ? 1 : 0);
}

template <typename Cross>
bool IsPolygonCCW(const TAXYZ& Points, Cross cross) {
  if (Points.size() < 2) return false;
  const int last = OpenCount(Points) - 1;
  if (last < 1) return false;
  int a = 0;
  for (int i = 1; i <= last; ++i) {
    const TXYZ& p = Points[i];
    const TXYZ& best = Points[a];
    if (p.x < best.x || (p.x == best.x && p.y < best.y)) a = i;
  }
  const int before = a == 0 ? last : a - 1;
  const int after = a == last ? 0 : a + 1;
  const double corner = cross(Points[before], Points[a], Points[after]);
  if (corner > 0) return true;
  if (corner < 0) return false;
  // A straight corner at the extreme vertex (repeated or collinear neighbours): the signed area
  // decides. A fan from the first vertex sums to twice the signed area.
  double area = 0;
  for (int i = 1; i < last; ++i) area += cross(Points[0], Points[i], Points[i + 1]);
  return !(area < 0);
}

// Builds the working ring of the first `count` points of the list, read backwards when `reversed`
// (the ring of the reversed list without its closing copy).
PPoint MakeWorkingRing(TPolyRingPool& pool, const TAXYZ& Points, int count, bool reversed) {
  const int n = static_cast<int>(Points.size());
  PPoint first = nullptr;
  PPoint last = nullptr;
  for (int i = 0; i < count; ++i) {
    PPoint node = pool.NewNode(reversed ? Points[n - 1 - i] : Points[i], i);
    if (first == nullptr) {
      first = node;
    } else {
      InsertRingPointAfter(last, node);
    }
    last = node;
  }
  return first;
}

// Whether p lies on the open segment from `from` to `to` in plan (within
// kOnDiagonalTolerance of it), other than on a copy of either end.
bool OnOpenDiagonal2D(const TXYZ& from, const TXYZ& to, const TXYZ& p) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double lengthSquared = dx * dx + dy * dy;
  if (lengthSquared <= 0) return false;
  const double cross = CrossProduct2D(from, to, p);
  if (cross * cross > kOnDiagonalTolerance * kOnDiagonalTolerance * lengthSquared) return false;
  const double along = (p.x - from.x) * dx + (p.y - from.y) * dy;
  const double endGap = kOnDiagonalTolerance * std::sqrt(lengthSquared);
  return along > endGap && along < lengthSquared - endGap;
}

// True when some node of the ring blocks the ear (a, b, c): it lies strictly inside the
// triangle in plan, or on the ear's closing diagonal c-a. A node on that diagonal (the inner
// corner of an L-shaped outline, say) would be left touching the rest of the ring, and the
// ears cut after it would reach beyond the outline; copies of the corners never block.
struct TEarBox {
  double minX, maxX, minY, maxY;
};

TEarBox BoxOfEar(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  return {std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
          std::max({a.y, b.y, c.y})};
}

bool NodeBlocksEar(const TEarBox& box, const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& p) {
  // Outside the bounding box a point cannot be strictly inside: skip the exact test.
  if (p.x > box.minX && p.x < box.maxX && p.y > box.minY && p.y < box.maxY &&
      PointInTriangleStrict2D(a, b, c, p))
    return true;
  return OnOpenDiagonal2D(c, a, p);
}

bool RingNodeInsideTriangle(PPoint ring, const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  const TEarBox box = BoxOfEar(a, b, c);
  PPoint node = ring;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    if (NodeBlocksEar(box, a, b, c, node->pnt)) return true;
    node = node->Next;
    if (node == ring) break;
  }
  return false;
}

// Rings of this many nodes or more find the nodes that may block an ear through a tree of them
// instead of a walk round the ring.
constexpr int kTreeRingNodes = 64;

// The largest of the plan cross product CrossProduct2D(p, from, to) over the corners of a box: the
// product is affine in p, so no point of the box gives more.
double MostCrossOverBox(const TXYZ& from, const TXYZ& to, double minX, double minY, double maxX,
                        double maxY) {
  double most = -INFINITY;
  for (const double x : {minX, maxX})
    for (const double y : {minY, maxY}) most = std::max(most, CrossProduct2D(TXYZ{x, y, 0}, from, to));
  return most;
}

// The nodes of a working ring of many nodes, by where they lie. A node blocks an ear when it lies
// strictly inside the triangle or on its closing diagonal; the tree is asked only about the parts
// of the plan that can hold such a node, and the walk's test decides for the nodes there, so the
// answer is the walk's. A box cannot hold a node strictly inside when it lies wholly beyond one
// side of the triangle (the three products of a point sum to twice the triangle's area, so a
// point beyond one side is inside the other way round neither), and no node on the diagonal when
// it lies wholly beyond the diagonal's strip or its box; "wholly" with room for the rounding of
// the products.
class TEarBlockers {
 public:
  explicit TEarBlockers(PPoint ring, int m) : points_(static_cast<std::size_t>(m)) {
    PPoint node = ring;
    for (int k = 0; k < m; ++k, node = node->Next)
      points_[static_cast<std::size_t>(node->ArrayIndex)] = node->pnt;
    tree_ = std::make_unique<TPointTree>(points_);
  }

  bool Block(const TXYZ& a, const TXYZ& b, const TXYZ& c) const {
    const TEarBox ear = BoxOfEar(a, b, c);
    const double dx = c.x - a.x;
    const double dy = c.y - a.y;
    const double diagonal = std::sqrt(dx * dx + dy * dy);
    // A blocker lies in the ear's box, or on the diagonal within its tolerance of the box.
    const double near = 2 * kOnDiagonalTolerance + 1e-12 * (std::fabs(ear.minX) + std::fabs(ear.maxX) +
                                                            std::fabs(ear.minY) + std::fabs(ear.maxY) + 1);
    const auto reaches = [&](double minX, double minY, double maxX, double maxY) {
      if (maxX < ear.minX - near || minX > ear.maxX + near || maxY < ear.minY - near ||
          minY > ear.maxY + near)
        return false;
      const double size = std::max(maxX, ear.maxX) - std::min(minX, ear.minX) + std::max(maxY, ear.maxY) -
                          std::min(minY, ear.minY);
      const double rounding = 1e-12 * size * size;
      const bool beyondASide = MostCrossOverBox(a, b, minX, minY, maxX, maxY) < -rounding ||
                               MostCrossOverBox(b, c, minX, minY, maxX, maxY) < -rounding ||
                               MostCrossOverBox(c, a, minX, minY, maxX, maxY) < -rounding;
      if (!beyondASide) return true;
      const double strip = 2 * kOnDiagonalTolerance * diagonal + rounding;
      const double reach = 2 * kOnDiagonalTolerance + 1e-12 * size;
      const bool offTheDiagonal = MostCrossOverBox(c, a, minX, minY, maxX, maxY) < -strip ||
                                  MostCrossOverBox(a, c, minX, minY, maxX, maxY) < -strip ||
                                  maxX < std::min(a.x, c.x) - reach || minX > std::max(a.x, c.x) + reach ||
                                  maxY < std::min(a.y, c.y) - reach || minY > std::max(a.y, c.y) + reach;
      return !offTheDiagonal;
    };
    return tree_->Any(reaches, [&](std::size_t k) { return NodeBlocksEar(ear, a, b, c, points_[k]); });
  }

  void Cut(PPoint node) { tree_->Remove(static_cast<std::size_t>(node->ArrayIndex)); }

 private:
  std::vector<TXYZ> points_;
  std::unique_ptr<TPointTree> tree_;
};

bool AllFinite(PPoint ring, int m) {
  PPoint node = ring;
  for (int k = 0; k < m; ++k, node = node->Next)
    if (!std::isfinite(node->pnt.x) || !std::isfinite(node->pnt.y)) return false;
  return true;
}

TSimpleTr MakeTriangle(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  TSimpleTr tr;
  tr[0] = a;
  tr[1] = b;
  tr[2] = c;
  return tr;
}

// The one triangle of three points, turned counter-clockwise; none when they are collinear.
void TriangulateThree(const TXYZ& p0, const TXYZ& p1, const TXYZ& p2, TASimpleTr& Triangles) {
  const double c = CrossProduct2D(p0, p1, p2);
  if (std::abs(c) < kDegenerateTriangle) return;
  Triangles.push_back(c > 0 ? MakeTriangle(p0, p1, p2) : MakeTriangle(p0, p2, p1));
}

// Ear clipping of a counter-clockwise ring of m nodes, walking forward from its first node.
void ClipEars(TPolyRingPool& pool, PPoint ring, int m, TASimpleTr& Triangles) {
  const long long bound = 2LL * (m - 1) * (m - 1);
  Triangles.reserve(Triangles.size() + std::max(m - 2, 0));
  PPoint current = ring;
  int remaining = m;
  long long steps = 0;
  std::unique_ptr<TEarBlockers> blockers;
  if (m >= kTreeRingNodes && AllFinite(ring, m)) blockers = std::make_unique<TEarBlockers>(ring, m);
  const auto blocked = [&](PPoint prev, PPoint tip, PPoint next) {
    return blockers != nullptr ? blockers->Block(prev->pnt, tip->pnt, next->pnt)
                               : RingNodeInsideTriangle(next, prev->pnt, tip->pnt, next->pnt);
  };
  // A walk once round the ring without a cut is back where it was with the same ring: it would go
  // round like that until the bound, and fail then. It fails at once instead.
  int sinceCut = 0;
  while (remaining > 3) {
    if (++steps > bound || sinceCut >= remaining) {
      Triangles.clear();
      return;
    }
    PPoint prev = current->Prev;
    PPoint next = current->Next;
    if (CrossProduct2D(prev->pnt, current->pnt, next->pnt) > 0 && !blocked(prev, current, next)) {
      Triangles.push_back(MakeTriangle(prev->pnt, current->pnt, next->pnt));
      prev->Next = next;
      next->Prev = prev;
      if (blockers != nullptr) blockers->Cut(current);
      pool.Recycle(current);
      --remaining;
      sinceCut = 0;
    } else {
      ++sinceCut;
    }
    current = next;
  }
  Triangles.push_back(MakeTriangle(current->Prev->pnt, current->pnt, current->Next->pnt));
  if (static_cast<int>(Triangles.size()) != m - 2) Triangles.clear();
}

// The triangles of a list of four or more points, read backwards when `reversed`.
void TriangulateOrientedList(const TAXYZ& Points, bool reversed, TASimpleTr& Triangles) {
  const int m = OpenCount(Points);
  TPolyRingPool pool(m);
  PPoint ring = MakeWorkingRing(pool, Points, m, reversed);
  ClipEars(pool, ring, m, Triangles);
}

// Tries to cut the ear at `tip`; true when it was cut.
bool TryCutEar(TPolyRingPool& pool, PPoint tip, TASimpleTr& Triangles) {
  PPoint prev = tip->Prev;
  PPoint next = tip->Next;
  if (RingNodeInsideTriangle(next, prev->pnt, tip->pnt, next->pnt)) return false;
  Triangles.push_back(MakeTriangle(prev->pnt, tip->pnt, next->pnt));
  prev->Next = next;
  next->Prev = prev;
  pool.Recycle(tip);
  return true;
}

// The smallest angle of the ear at `tip`, or a negative value when the ear is not usable.
double EarQuality(PPoint tip) {
  if (!(CrossProduct2D(tip->Prev->pnt, tip->pnt, tip->Next->pnt) > 0)) return -1;
  const double angle = MinRingTriangleAngle(*tip->Prev, *tip, *tip->Next);
  return angle > kSliverAngle ? angle : -1;
}

void ClipBestEars(TPolyRingPool& pool, PPoint ring, int m, TASimpleTr& Triangles) {
  const long long bound = 3LL * (m - 1) * (m - 1);
  PPoint current = ring->Prev;  // the walk starts at the last node
  int remaining = m;
  long long steps = 0;
  while (remaining > 3) {
    if (++steps > bound) {
      Triangles.clear();
      return;
    }
    PPoint atC = current;
    PPoint atB = current->Prev;
    const double qualityC = EarQuality(atC);
    const double qualityB = EarQuality(atB);
    PPoint order[2] = {nullptr, nullptr};
    if (qualityC >= 0 && qualityB >= 0) {
      order[0] = qualityC > qualityB ? atC : atB;
      order[1] = order[0] == atC ? atB : atC;
    } else if (qualityC >= 0) {
      order[0] = atC;
    } else if (qualityB >= 0) {
      order[0] = atB;
    }
    bool cut = false;
    for (PPoint tip : order) {
      if (tip == nullptr) break;
      PPoint after = tip->Next;
      if (TryCutEar(pool, tip, Triangles)) {
        --remaining;
        current = after;
        cut = true;
        break;
      }
    }
    if (!cut) current = current->Next;
  }
  Triangles.push_back(MakeTriangle(current->Prev->pnt, current->pnt, current->Next->pnt));
  if (static_cast<int>(Triangles.size()) != m - 2) Triangles.clear();
}

}  // namespace

bool IsPolygonCCW2D(const TAXYZ& Points) {
  return IsPolygonCCW(Points,
                      [](const TXYZ& a, const TXYZ& b, const TXYZ& c) { return CrossProduct2D(a, b, c); });
}

bool IsPolygonCCW3D(const TAXYZ& Points) {
  return IsPolygonCCW(Points,
                      [](const TXYZ& a, const TXYZ& b, const TXYZ& c) { return CrossSum3D(a, b, c); });
}

void ReversePoints(TAXYZ& Points) {
  if (Points.size() < 2) return;
  std::reverse(Points.begin(), Points.end());
}

void TriangulatePolygon(TAXYZ& Points, TASimpleTr& Triangles) {
  Triangles.clear();
  const int n = static_cast<int>(Points.size());
  if (n < 3) return;
  if (n == 3) {
    TriangulateThree(Points[0], Points[1], Points[2], Triangles);
    return;
  }
  if (!IsPolygonCCW2D(Points)) ReversePoints(Points);
  TriangulateOrientedList(Points, false, Triangles);
}

void TriangulatePolygonCopy(const TAXYZ& Points, TASimpleTr& Triangles) {
  Triangles.clear();
  const int n = static_cast<int>(Points.size());
  if (n < 3) return;
  if (n == 3) {
    TriangulateThree(Points[0], Points[1], Points[2], Triangles);
    return;
  }
  TriangulateOrientedList(Points, !IsPolygonCCW2D(Points), Triangles);
}

void TriangulatePolygonBestAngle(TAXYZ& Points, TASimpleTr& Triangles) {
  Triangles.clear();
  const int n = static_cast<int>(Points.size());
  if (n < 3) return;
  if (n == 3 || (n == 4 && IsClosed(Points))) {
    TriangulateThree(Points[0], Points[1], Points[2], Triangles);
    return;
  }
  if (!IsPolygonCCW3D(Points)) ReversePoints(Points);
  const int m = OpenCount(Points);
  if (m < 3) return;
  TPolyRingPool pool(m);
  PPoint ring = MakePolyRing(pool, Points);
  ClipBestEars(pool, ring, m, Triangles);
}

void TriangulatePolygon3D(const TXYZ& Normal, const TAXYZ& Points, TASimpleTr& Triangles) {
  Triangles.clear();
  if (Points.size() < 3) return;
  TMatrix4x4 toLocal;
  TMatrix4x4 toWorld;
  BuildLocalFrame(toLocal, toWorld, Points[0], Normal, 0.0);
  TAXYZ local = TransformedPoints(Points, toLocal);
  TriangulatePolygon(local, Triangles);
  for (TSimpleTr& tr : Triangles) {
    for (TXYZ& corner : tr) corner = TransformPoint(corner, toWorld);
  }
}

void TriangulatePolygonWithHole(TAXYZ& Outer, TAXYZ& Hole, int LeaveHoleOpen, TASimpleTr& Triangles) {
  Triangles.clear();
  if (Outer.size() < 3 || Hole.size() < 2) return;

  TASimpleTr holeTriangles;
  if (LeaveHoleOpen == 0) TriangulatePolygonCopy(Hole, holeTriangles);

  // Closed lists are oriented in place; open ones in a closed private copy.
  TAXYZ outerCopy;
  TAXYZ holeCopy;
  TAXYZ* outer = &Outer;
  TAXYZ* hole = &Hole;
  if (!IsClosed(Outer)) {
    outerCopy = Outer;
    outerCopy.push_back(Outer.front());
    outer = &outerCopy;
  }
  if (!IsClosed(Hole)) {
    holeCopy = Hole;
    holeCopy.push_back(Hole.front());
    hole = &holeCopy;
  }
  if (!IsPolygonCCW2D(*outer)) ReversePoints(*outer);
  if (IsPolygonCCW2D(*hole)) ReversePoints(*hole);

  for (const TXYZ& p : *hole) {
    if (!PointInPolygon2D(*outer, p)) return;
  }

  // The hole vertex nearest to the outer start becomes the far end of a slit of zero width.
  const TXYZ& outerStart = outer->front();
  const int holeCount = OpenCount(*hole);
  int nearest = 0;
  double nearestDistance = Distance2D(outerStart, (*hole)[0]);
  for (int i = 1; i < holeCount; ++i) {
    const double d = Distance2D(outerStart, (*hole)[i]);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = i;
    }
  }

  TAXYZ joined;
  joined.reserve(outer->size() + holeCount + 2);
  joined.insert(joined.end(), outer->begin(), outer->end());
  for (int k = 0; k <= holeCount; ++k) joined.push_back((*hole)[(nearest + k) % holeCount]);
  joined.push_back(outerStart);

  TriangulatePolygonBestAngle(joined, Triangles);
  if (LeaveHoleOpen == 0) Triangles.insert(Triangles.end(), holeTriangles.begin(), holeTriangles.end());
}

void FillPolygonNotches(TAXYZ& Points, TAXYZ& Outline, TASimpleTr& Triangles) {
  Triangles.clear();
  if (Points.size() < 3 || OpenCount(Points) < 4) return;
  if (!IsPolygonCCW3D(Points)) ReversePoints(Points);
  TPolyRingPool pool(Points.size());
  PPoint start = MakePolyRing(pool, Points);
  int remaining = RingNodeCount(start);
  const int roundSteps = 4 * remaining + 8;

  bool cutInRound = true;
  for (int round = 0; round < kMaxNotchRounds && cutInRound; ++round) {
    cutInRound = false;
    PPoint node = start->Next;
    for (int step = 0; step < roundSteps && node != start && remaining > 3; ++step) {
      PPoint prev = node->Prev;
      PPoint next = node->Next;
      const bool reflex = CrossProduct2D(prev->pnt, node->pnt, next->pnt) < 0;
      if (reflex && MinRingTriangleAngle(*prev, *node, *next) >= kSliverAngle &&
          !RingNodeInsideTriangle(next, prev->pnt, node->pnt, next->pnt)) {
        Triangles.push_back(MakeTriangle(prev->pnt, next->pnt, node->pnt));
        prev->Next = next;
        next->Prev = prev;
        pool.Recycle(node);
        --remaining;
        cutInRound = true;
        // The successor is passed over in this round, even when it is the start node.
        node = next->Next;
      } else {
        node = next;
      }
    }
  }
  PolyRingToArray(Outline, start);
}

namespace {

// Side codes of a point against a directed line (PointToSegmentClass2D).
constexpr unsigned char kLeftOfLine = 1;
constexpr unsigned char kRightOfLine = 2;

// True when no point of `points` (first `count`) has the side code `side` against from -> to.
bool NoPointOnSide(const TAXYZ& points, int count, const TXYZ& from, const TXYZ& to, unsigned char side) {
  for (int k = 0; k < count; ++k) {
    if (PointToSegmentClass2D(from, to, points[k]) == side) return false;
  }
  return true;
}

// The shortest link A[i] -> B[j] with no B vertex on sideB of it and no A vertex on sideA of the
// way back; false when there is none.
bool ShortestTangentLink(const TAXYZ& A, int countA, const TAXYZ& B, int countB, unsigned char sideB,
                         unsigned char sideA, int& linkA, int& linkB) {
  double best = 1e24;
  linkA = -1;
  linkB = -1;
  for (int i = 0; i < countA; ++i) {
    for (int j = 0; j < countB; ++j) {
      if (!NoPointOnSide(B, countB, A[i], B[j], sideB) || !NoPointOnSide(A, countA, B[j], A[i], sideA))
        continue;
      const double d = Distance2D(A[i], B[j]);
      if (d < best) {
        best = d;
        linkA = i;
        linkB = j;
      }
    }
  }
  return linkA >= 0;
}

// Appends the points of a list from index `from` to index `to` (inclusive), walking backwards or
// forwards around its `count` vertices.
void AppendRun(const TAXYZ& points, int count, int from, int to, bool forward, TAXYZ& out) {
  int k = from;
  for (int step = 0; step <= count; ++step) {
    out.push_back(points[k]);
    if (k == to) return;
    k = forward ? (k + 1) % count : (k + count - 1) % count;
  }
}

}  // namespace

void TriangulateBetweenRings(const TAXYZ& A, const TAXYZ& B, TASimpleTr& Triangles, TAXYZ& Outline) {
  Triangles.clear();
  // The last point of each list is its closing copy and never a link end.
  const int countA = static_cast<int>(A.size()) - 1;
  const int countB = static_cast<int>(B.size()) - 1;
  if (countA < 1 || countB < 1) return;
  int a1, b1, a2, b2;
  if (!ShortestTangentLink(A, countA, B, countB, kRightOfLine, kLeftOfLine, a1, b1)) return;
  if (!ShortestTangentLink(A, countA, B, countB, kLeftOfLine, kRightOfLine, a2, b2)) return;

  TAXYZ gap;
  AppendRun(A, countA, a2, a1, false, gap);
  AppendRun(B, countB, b1, b2, false, gap);
  TriangulatePolygon(gap, Triangles);

  Outline.clear();
  AppendRun(A, countA, a2, a1, true, Outline);
  AppendRun(B, countB, b1, b2, true, Outline);
}

bool PointInPolygon3D(const TAXYZ& Poly, const TXYZ& P) {
  const int n = static_cast<int>(Poly.size());
  if (n < 3) return false;
  if (n == 3 || (n == 4 && SamePoint3D(Poly[3], Poly[0], kClosingPointTol)))
    return PointInTriangle3D(Poly[0], Poly[1], Poly[2], P);
  TASimpleTr triangles;
  TriangulatePolygon3D(PlaneUnitNormal(Poly[0], Poly[1], Poly[2]), Poly, triangles);
  for (const TSimpleTr& tr : triangles) {
    if (PointInTriangle3D(tr[0], tr[1], tr[2], P)) return true;
  }
  return false;
}

bool PointInPolygonByTriangles(const TAXYZ& Poly, const TXYZ& P) {
  const int n = static_cast<int>(Poly.size());
  if (n < 3) return false;
  if (n == 3 || (n == 4 && SamePoint2D(Poly[3], Poly[0], kClosingPointTol)))
    return PointInTriangleNonStrict2D(Poly[0], Poly[1], Poly[2], P);
  TASimpleTr triangles;
  TriangulatePolygon3D(PlaneUnitNormal(Poly[0], Poly[1], Poly[2]), Poly, triangles);
  for (const TSimpleTr& tr : triangles) {
    if (PointInTriangleNonStrict2D(tr[0], tr[1], tr[2], P)) return true;
  }
  return false;
}
