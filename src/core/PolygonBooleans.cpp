#include "core/PolygonBooleans.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/MergePiece.h"
#include "core/NumberText.h"
#include "core/Offsets.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"

namespace {

// Node marks of the boolean operations.
constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kOnOutline = 1;
constexpr std::uint8_t kInside = 2;
constexpr std::uint8_t kTraced = 3;

// Points closer than this on every axis are one point.
constexpr double kSamePointTol = 0.001;

// The two rings of a boolean operation with their marks and summary.
struct TBooleanRings {
  explicit TBooleanRings(std::size_t nodes) : pool(nodes) {}
  TPolyRingPool pool;
  TAXYZ A;  // the tidied, counter-clockwise lists
  TAXYZ B;
  PPoint a = nullptr;
  PPoint b = nullptr;
  bool NoContact = true;
  bool AInB = true;
  bool BInA = true;
  bool HasCrossing = false;  // some edges of A and B cross
  bool aTidy = false;        // tidying A or B again would leave it as it is
  bool bTidy = false;
  int Touches = 0;
  int Limit = 0;
};

template <typename Visit>
void ForEachNode(PPoint start, Visit visit) {
  if (start == nullptr) return;
  PPoint node = start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    PPoint next = node->Next;
    visit(node);
    node = next;
    if (node == start) return;
  }
}

// A node of `ring` at P gets the mark "on the outline": an existing node, or one inserted into the
// edge that passes within 0.001 of P (at P itself, or at P's foot on that edge when `ontoEdge`,
// which leaves the ring's outline as it was). Null when P is on neither.
PPoint MarkOnOutline(TPolyRingPool& pool, PPoint ring, const TXYZ& P, bool tryNodes, bool ontoEdge) {
  if (tryNodes) {
    if (PPoint node = FindRingNodeAtPoint(ring, P)) {
      node->flag = kOnOutline;
      return node;
    }
  }
  PPoint edge = FindRingEdgeAtPoint(ring, P);
  if (edge == nullptr) return nullptr;
  const TXYZ at = ontoEdge ? ClosestPointOnSegment3D(edge->pnt, edge->Next->pnt, P) : P;
  PPoint node = InsertRingPointAfterUnique(pool, edge, at);
  if (node != nullptr) node->flag = kOnOutline;
  return node;
}

// Inserts every proper crossing of A's edges with B's edges into both rings. False when the number
// of crossings exceeds what two simple outlines can have (a broken outline).
bool InsertCrossings(TBooleanRings& r) {
  const long long countA = RingNodeCount(r.a);
  const long long countB = RingNodeCount(r.b);
  const long long bound = 4 * countA * countB + 16;
  long long inserted = 0;
  PPoint node = r.a;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    TXYZ X;
    while (PPoint edge = FindRingEdgeCrossing(r.b, node->pnt, node->Next->pnt, X)) {
      if (++inserted > bound) return false;
      PPoint inB = r.pool.NewNode(X);
      inB->flag = kOnOutline;
      InsertRingPointAfter(edge, inB);
      PPoint inA = r.pool.NewNode(X);
      inA->flag = kOnOutline;
      InsertRingPointAfter(node, inA);
      r.HasCrossing = true;
    }
    node = node->Next;
    if (node == r.a) return true;
  }
  return false;
}

// Orients, tidies and rings both polygons, marks every node against the other polygon and inserts
// the crossings. False when either tidied list has fewer than minPoints points. With `keepA` the
// points that the outlines share within the tolerance take A's position on both rings, so that
// A's outline stays exactly as it was (a cut must give back A's area to the last digit).
bool MarkRings(std::size_t minPoints, TBooleanRings& r, bool keepA);

// A merge's input turned counter-clockwise in place, and its tidied copy; the tidying is left out
// when the caller knows it would change nothing and turning changed nothing either.
void TidyInput(TAXYZ& list, bool& tidy, TAXYZ& tidied, bool& tidiedKeptAll) {
  if (!IsPolygonCCW2D(list)) {
    ReversePoints(list);
    tidy = false;
  }
  tidied = list;
  tidiedKeptAll = tidy || CleanPolygon(tidied);
}

bool PrepareRings(TAXYZ& A, TAXYZ& B, std::size_t minPoints, TBooleanRings& r, bool keepA = false) {
  if (!IsPolygonCCW2D(A)) ReversePoints(A);
  if (!IsPolygonCCW2D(B)) ReversePoints(B);
  r.A = A;
  r.B = B;
  CleanPolygon(r.A);
  CleanPolygon(r.B);
  return MarkRings(minPoints, r, keepA);
}

// The rest of the preparation, on the tidied counter-clockwise lists r.A and r.B.
bool MarkRings(std::size_t minPoints, TBooleanRings& r, bool keepA) {
  if (r.A.size() < minPoints || r.B.size() < minPoints) return false;
  r.a = MakePolyRing(r.pool, r.A);
  r.b = MakePolyRing(r.pool, r.B);

  ForEachNode(r.a, [&](PPoint n) {
    n->flag = kOutside;
    if (PPoint onB = MarkOnOutline(r.pool, r.b, n->pnt, true, false)) {
      n->flag = kOnOutline;
      if (keepA) onB->pnt = n->pnt;
    } else if (PointInPolygon2D(r.B, n->pnt)) {
      n->flag = kInside;
    }
  });
  ForEachNode(r.b, [&](PPoint n) {
    if (n->flag == kOnOutline) return;
    if (PPoint onA = MarkOnOutline(r.pool, r.a, n->pnt, false, keepA)) {
      n->flag = kOnOutline;
      if (keepA) n->pnt = onA->pnt;
    } else {
      n->flag = PointStrictlyInPolygon2D(r.A, n->pnt) ? kInside : kOutside;
    }
  });
  if (!InsertCrossings(r)) return false;

  // The walks that read the marks count the nodes too.
  int countA = 0;
  int countB = 0;
  ForEachNode(r.a, [&](PPoint n) {
    ++countA;
    if (n->flag == kOnOutline) {
      r.NoContact = false;
      ++r.Touches;
    }
    if (n->flag == kOutside) r.AInB = false;
  });
  ForEachNode(r.b, [&](PPoint n) {
    ++countB;
    if (n->flag == kOutside) r.BInA = false;
  });
  r.Limit = countA + countB;
  return true;
}

// The first node from `from` (whole ring) that passes the test; null when none does.
template <typename Test>
PPoint FindNode(PPoint from, Test test) {
  PPoint found = nullptr;
  PPoint node = from;
  for (int step = 0; step < kRingWalkLimit && node != nullptr; ++step) {
    if (test(node)) {
      found = node;
      break;
    }
    node = node->Next;
    if (node == from) break;
  }
  return found;
}

// Traces one piece of the merged outline from `start` (a node of A outside B). An empty piece means
// the trace ran past the node limit.
bool TraceMergePiece(TBooleanRings& r, PPoint start, TAXYZ& piece) {
  piece.assign(1, start->pnt);
  start->flag = kTraced;
  PPoint current = start->Next;
  PPoint other = r.b;
  while (current != start) {
    piece.push_back(current->pnt);
    if (static_cast<int>(piece.size()) > r.Limit) return false;
    if (current->flag == kOutside) {
      current->flag = kTraced;
      current = current->Next;
    } else if (current->flag == kOnOutline) {
      if (current->Prev->flag == kOutside && current->Next->flag == kOutside) {
        // A touching point: its point is appended once more, then the piece ends.
        current->flag = kTraced;
        continue;
      }
      PPoint J = FindRingNodeAtPoint(other, current->pnt);
      const bool switchRings =
          J != nullptr && (J->Next->flag == kOutside || J->Next->flag == kTraced ||
                           (J->Next->flag == kOnOutline && current->Next->flag == kInside));
      if (switchRings) {
        other = other == r.b ? r.a : r.b;
        current = J->Next;
      } else {
        current = current->Next;
      }
    } else {
      break;
    }
  }
  return true;
}

TAXYZ MergeOutlines(TBooleanRings& r, std::uint8_t mode, TAXYZ result) {
  if (r.AInB || r.BInA) return r.A;
  if (r.NoContact || r.Touches == 1) return result;
  TAAXYZ pieces;
  PPoint search = r.a;
  const int maxPieces = RingNodeCount(r.a);
  for (int k = 0; k < maxPieces; ++k) {
    PPoint start = FindNode(search, [](PPoint n) { return n->flag == kOutside; });
    if (start == nullptr) break;
    search = start;
    TAXYZ piece;
    if (!TraceMergePiece(r, start, piece)) {
      AddToLog(mode == 3 ? "DoPolygons-PoSplitXOR-Cycled-1" : "DoPolygons-PoSplit-Cycled-1");
      return {};
    }
    if (piece.size() > 2) {
      piece.push_back(piece.front());
      pieces.push_back(std::move(piece));
    }
  }
  if (pieces.empty()) return result;
  // The outer outline: the first piece with no point strictly inside a later piece.
  for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
    bool inLater = false;
    for (std::size_t p = 0; p + 1 < pieces[k].size() && !inLater; ++p) {
      for (std::size_t later = k + 1; later < pieces.size() && !inLater; ++later)
        inLater = PointStrictlyInPolygon2D(pieces[later], pieces[k][p]);
    }
    if (!inLater) return std::move(pieces[k]);
  }
  return std::move(pieces.back());
}

TAXYZ CommonFromEntry(TBooleanRings& r, TAXYZ result) {
  if (r.AInB) return r.A;
  if (r.BInA || r.NoContact) return result;
  PPoint start = FindNode(r.a, [](PPoint n) { return n->flag == kOnOutline && n->Prev->flag == kOutside; });
  if (start == nullptr) return result;
  TAXYZ common(1, start->pnt);
  PPoint current = start->Next;
  PPoint other = r.b;
  while (current != start) {
    common.push_back(current->pnt);
    if (static_cast<int>(common.size()) > 2 * r.Limit + 2) return {};
    if (current->flag == kInside) {
      current = current->Next;
    } else if (current->flag == kOnOutline) {
      PPoint J = FindRingNodeAtPoint(other, current->pnt);
      if (J == nullptr || J == start) break;
      other = other == r.b ? r.a : r.b;
      current = J->Next;
    } else {
      break;
    }
  }
  common.push_back(common.front());
  return common;
}

TAXYZ CommonFromInnerVertex(TBooleanRings& r, TAXYZ result) {
  if (r.AInB) return r.A;
  if (r.BInA || r.NoContact) return result;
  PPoint start = FindNode(r.a, [](PPoint n) { return n->flag == kInside; });
  if (start == nullptr) start = r.a;
  TAXYZ common(1, start->pnt);
  PPoint current = start->Next;
  PPoint other = r.b;
  const std::size_t limit = 2 * static_cast<std::size_t>(r.Limit) + 2;
  while (current != start) {
    common.push_back(current->pnt);
    if (common.size() > limit) return {};
    if (current->flag == kInside) {
      current = current->Next;
    } else if (current->flag == kOnOutline) {
      PPoint J = FindRingNodeAtPoint(other, current->pnt);
      if (J == nullptr) break;
      other = other == r.b ? r.a : r.b;
      // Runs along a shared stretch of outline stay on the ring just switched to.
      PPoint next = J->Next;
      while (next->flag == kOnOutline && next->Next->flag != kOutside && common.size() <= limit) {
        common.push_back(next->pnt);
        next = next->Next;
      }
      current = next;
    } else {
      break;
    }
  }
  common.push_back(common.front());
  return common;
}

// ---- Cutting ----------------------------------------------------------------------------------
//
// After the preparation every edge of either ring lies wholly inside the other polygon, wholly
// outside it, or along its outline (crossings and touching points are nodes of both rings). The
// common part is bounded by A's edges inside B, B's edges inside A and the stretches where both
// outlines run the same way; the rest of A by A's edges outside B, B's edges inside A walked
// backwards and the stretches where the outlines run opposite ways. The pieces are the closed
// loops of those edges, so that a common part that falls apart into several pieces gives every
// piece, and the rest of A around them, exactly once.

// Where an edge of one ring lies against the other polygon.
enum class TEdgePlace { Inside, Outside, AlongSameWay, AlongOppositeWay };

TXYZ EdgeMiddle(PPoint n) {
  return TXYZ{(n->pnt.x + n->Next->pnt.x) / 2, (n->pnt.y + n->Next->pnt.y) / 2, (n->pnt.z + n->Next->pnt.z) / 2};
}

// Whether edge n -> n.Next runs along the other outline: the other ring has the same two points
// one after the other (the preparation puts every point that the outlines share on both rings).
// Sets sameWay when the other ring runs from n's point to the next one.
bool RunsAlong(PPoint n, PPoint otherRing, bool& sameWay) {
  if (n->flag != kOnOutline || n->Next->flag != kOnOutline) return false;  // an end off the outline
  bool found = false;
  ForEachNode(otherRing, [&](PPoint q) {
    if (found || !SamePoint3D(q->pnt, n->pnt, kSamePointTol)) return;
    if (SamePoint3D(q->Next->pnt, n->Next->pnt, kSamePointTol)) {
      found = true;
      sameWay = true;
    } else if (SamePoint3D(q->Prev->pnt, n->Next->pnt, kSamePointTol)) {
      found = true;
      sameWay = false;
    }
  });
  return found;
}

// The place of edge n -> n.Next against the other polygon (its outline and its ring). An edge
// that does not run along the other outline crosses it nowhere, so its middle tells its side,
// however near the outline the edge passes.
TEdgePlace PlaceOfEdge(PPoint n, const TAXYZ& other, PPoint otherRing) {
  bool sameWay = false;
  if (RunsAlong(n, otherRing, sameWay)) return sameWay ? TEdgePlace::AlongSameWay : TEdgePlace::AlongOppositeWay;
  return PointInPolygon2D(other, EdgeMiddle(n)) ? TEdgePlace::Inside : TEdgePlace::Outside;
}

// One directed edge of a piece's outline. An edge of A's ring has its position on the ring;
// `entersFromA` marks one whose predecessor on A's ring lies on the other side: a piece starts
// there.
struct TCutEdge {
  TXYZ from;
  TXYZ to;
  int positionOnA = -1;
  bool entersFromA = false;
  bool used = false;
};

// The edges of the common part (inner) and of the rest of A (outer). Edges of A come first, in
// ring order from A's start node. Sides are told against the rings as they stand after the
// preparation.
void CollectCutEdges(const TBooleanRings& r, std::vector<TCutEdge>& inner, std::vector<TCutEdge>& outer) {
  TAXYZ outlineA;
  TAXYZ outlineB;
  PolyRingToArray(outlineA, r.a);
  PolyRingToArray(outlineB, r.b);
  std::vector<PPoint> nodes;
  std::vector<bool> inside;
  ForEachNode(r.a, [&](PPoint n) {
    if (SamePoint3D(n->pnt, n->Next->pnt, kSamePointTol)) return;
    const TEdgePlace place = PlaceOfEdge(n, outlineB, r.b);
    nodes.push_back(n);
    inside.push_back(place == TEdgePlace::Inside || place == TEdgePlace::AlongSameWay);
  });
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const bool before = inside[(i + nodes.size() - 1) % nodes.size()];
    (inside[i] ? inner : outer)
        .push_back(TCutEdge{nodes[i]->pnt, nodes[i]->Next->pnt, static_cast<int>(i), before != inside[i]});
  }
  ForEachNode(r.b, [&](PPoint n) {
    if (SamePoint3D(n->pnt, n->Next->pnt, kSamePointTol)) return;
    if (PlaceOfEdge(n, outlineA, r.a) != TEdgePlace::Inside) return;  // along A: taken with A's edges
    inner.push_back(TCutEdge{n->pnt, n->Next->pnt});
    outer.push_back(TCutEdge{n->Next->pnt, n->pnt});
  });
}

// The clockwise turn from direction `back` to direction `out`, in (0, 2 pi].
double ClockwiseTurn(const TXYZ& back, const TXYZ& out) {
  const double turn = std::atan2(back.y, back.x) - std::atan2(out.y, out.x);
  return turn <= 0 ? turn + 2 * std::numbers::pi : turn;
}

// The unused edge that leaves the end of `arrived`: of several, the one that
// turns least clockwise from the way back, which keeps pieces that touch at a point apart (the
// piece lies to the left of its edges). -1 when none leaves there.
int NextCutEdge(const std::vector<TCutEdge>& edges, const TCutEdge& arrived) {
  const TXYZ back{arrived.from.x - arrived.to.x, arrived.from.y - arrived.to.y, 0};
  int best = -1;
  double bestTurn = 0;
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    const TCutEdge& e = edges[static_cast<std::size_t>(i)];
    if (e.used || !SamePoint3D(e.from, arrived.to, kSamePointTol)) continue;
    const double turn = ClockwiseTurn(back, TXYZ{e.to.x - e.from.x, e.to.y - e.from.y, 0});
    if (best < 0 || turn < bestTurn) {
      best = i;
      bestTurn = turn;
    }
  }
  return best;
}

// The loop of unused edges that starts with edge `first`, closed and tidied; empty when the
// edges do not close (a broken outline) or the loop has no area.
TAXYZ TraceCutLoop(std::vector<TCutEdge>& edges, std::size_t first) {
  edges[first].used = true;
  TAXYZ loop{edges[first].from, edges[first].to};
  std::size_t current = first;
  while (!SamePoint3D(edges[current].to, edges[first].from, kSamePointTol)) {
    const int next = NextCutEdge(edges, edges[current]);
    if (next < 0) return {};
    current = static_cast<std::size_t>(next);
    edges[current].used = true;
    loop.push_back(edges[current].to);
  }
  loop.back() = loop.front();
  CleanPolygon(loop);
  return loop;
}

// The pieces of one side. They start where A's outline enters the side, taking A's edges in ring
// order from position `searchFrom` on A's ring (the pieces a trace along A finds, from the same
// points); what is left is traced from wherever it begins. Returns the position on A where the
// last piece started that way (searchFrom when none did).
int TraceCutPieces(std::vector<TCutEdge>& edges, int searchFrom, TAAXYZ& pieces) {
  std::size_t countA = 0;
  while (countA < edges.size() && edges[countA].positionOnA >= 0) ++countA;
  std::size_t firstA = 0;
  while (firstA < countA && edges[firstA].positionOnA < searchFrom) ++firstA;
  int lastStart = searchFrom;
  const auto trace = [&](std::size_t i) {
    TAXYZ piece = TraceCutLoop(edges, i);
    if (!piece.empty()) pieces.push_back(std::move(piece));
  };
  for (std::size_t k = 0; k < countA; ++k) {
    const std::size_t i = (firstA + k) % countA;
    if (edges[i].used || !edges[i].entersFromA) continue;
    lastStart = edges[i].positionOnA;
    trace(i);
  }
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (!edges[i].used) trace(i);
  return lastStart;
}

void CutIntoPieces(const TBooleanRings& r, TPolyCutResult& result) {
  std::vector<TCutEdge> inner;
  std::vector<TCutEdge> outer;
  CollectCutEdges(r, inner, outer);
  if (inner.empty()) {
    result.OutPolygons.push_back(r.A);  // A only touches B from outside
    return;
  }
  const int lastInner = TraceCutPieces(inner, 0, result.InPolygons);
  TraceCutPieces(outer, lastInner, result.OutPolygons);
}

// DoManyPolygons on the prepared rings: P decides the direction of the trace, Q its starting edge.
TAXYZ MergeMany(TBooleanRings& r, const TXYZ& P, const TXYZ& Q, bool& tidyResult) {
  tidyResult = false;
  const bool inA = PointInPolygon2D(r.A, P);
  const bool inB = PointInPolygon2D(r.B, P);
  // The answers that are one of the lists take it out of r: nothing reads r after the merge.
  const auto tidyA = [&r, &tidyResult] {
    tidyResult = r.aTidy;
    return std::move(r.A);
  };
  if (r.NoContact || r.Touches == 1) return tidyA();
  if (!inA && !inB) {
    if (r.AInB) {
      tidyResult = r.bTidy;
      return std::move(r.B);
    }
    if (r.BInA) return tidyA();
  }
  if (inA && !r.BInA && FindNode(r.b, [](PPoint n) { return n->flag == kInside; }) == nullptr) return tidyA();

  PPoint S = FindRingEdgeAtPoint(r.a, Q);
  if (S == nullptr) return {};
  if (inA != inB) ReversePolyRing(r.b);
  PPoint other = r.b;
  if (!inB && S->flag == kOnOutline && S->Next->flag == kInside) {
    PPoint onB = FindRingNodeAtPoint(r.b, S->pnt);
    if (onB != nullptr) {
      S = onB;
      other = r.a;
    }
  }
  if (S->flag == kInside && !inB) S = S->Next;

  TAXYZ piece(1, S->pnt);
  PPoint current = S->Next;
  while (current != S) {
    piece.push_back(current->pnt);
    if (static_cast<int>(piece.size()) > r.Limit + 1) {
      AddToLog("DoManyPolygons-PoSplit-Cycled-1");
      return {};
    }
    const std::uint8_t before = current->Prev->flag;
    const std::uint8_t after = current->Next->flag;
    const bool passOn = current->flag != kOnOutline || (before == kOutside && after == kOutside) ||
                        (before == kInside && after == kInside);
    if (passOn) {
      current = current->Next;
      continue;
    }
    PPoint J = FindRingNodeAtPoint(other, current->pnt);
    if (J == nullptr) {
      current = current->Next;
      continue;
    }
    const bool switchRings = J->Next->flag != kOnOutline || after == kInside ||
                             !SamePoint3D(J->Next->pnt, current->Next->pnt, kSamePointTol);
    if (!switchRings) {
      current = current->Next;
      continue;
    }
    other = other == r.b ? r.a : r.b;
    if (J == S) break;
    current = J->Next;
  }
  if (!SamePoint3D(piece.back(), piece.front(), kSamePointTol)) piece.push_back(piece.front());
  return piece;
}

}  // namespace

TAXYZ DoPolygons(TAXYZ& A, TAXYZ& B, std::uint8_t Mode) {
  if (Mode > 3) return {};
  TAXYZ result;
  if (SamePolyline3D(A, B, kSamePointTol)) result = A;
  if (A.size() < 4 || B.size() < 4) return result;
  TBooleanRings rings(2 * (A.size() + B.size()));
  if (!PrepareRings(A, B, 4, rings)) return result;
  switch (Mode) {
    case 1:
      return CommonFromEntry(rings, std::move(result));
    case 2:
      return CommonFromInnerVertex(rings, std::move(result));
    default:
      return MergeOutlines(rings, Mode, std::move(result));
  }
}

TAXYZ DoManyPolygons(TAXYZ& A, TAXYZ& B, const TXYZ& P, const TXYZ& Q) {
  bool tidyA = false;
  bool tidyResult = false;
  return DoManyPolygons(A, tidyA, B, P, Q, tidyResult);
}

TAXYZ DoManyPolygons(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, const TXYZ& Q, bool& tidyResult) {
  tidyResult = false;
  TAXYZ result;
  if (A.empty() || B.empty()) return result;
  // A copy of A as it came is the answer of the early returns.
  const bool tidyAsItCame = tidyA;
  if (SamePolyline3D(A, B, kSamePointTol)) result = A;
  tidyResult = !result.empty() && tidyAsItCame;
  if (A.size() < 4 || B.size() < 4) return result;
  TBooleanRings r(2 * (A.size() + B.size()));
  bool tidyB = false;
  TidyInput(A, tidyA, r.A, r.aTidy);
  TidyInput(B, tidyB, r.B, r.bTidy);
  if (!MarkRings(4, r, false)) return result;
  return MergeMany(r, P, Q, tidyResult);
}

TAXYZ DoManyPolygons(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, const TXYZ& P, const TXYZ& Q,
                     bool& tidyResult) {
  const TAXYZ& form = B.Form(reversed);
  tidyResult = false;
  TAXYZ result;
  if (A.empty() || form.empty()) return result;
  const bool tidyAsItCame = tidyA;
  if (SamePolyline3D(A, form, kSamePointTol)) result = A;
  tidyResult = !result.empty() && tidyAsItCame;
  if (A.size() < 4 || form.size() < 4) return result;
  TBooleanRings r(2 * (A.size() + form.size()));
  TidyInput(A, tidyA, r.A, r.aTidy);
  if (!B.IsCCW(reversed)) reversed = !reversed;
  r.B = B.Tidy(reversed);
  r.bTidy = B.TidyKeptAll(reversed);
  if (!MarkRings(4, r, false)) return result;
  return MergeMany(r, P, Q, tidyResult);
}

TPolyCutResult CutPolygon(TAXYZ& A, TAXYZ& B) {
  TPolyCutResult result;
  if (A.size() < 3 || B.size() < 3) return result;
  TBooleanRings r(2 * (A.size() + B.size()));
  if (!PrepareRings(A, B, 3, r, true)) return result;
  // Without crossings the marks tell the answer: A inside B, B inside A (its outline would be a
  // hole of A's rest, which no simple piece can hold) or apart. With crossings the marks of the
  // vertices alone tell nothing of a concave outline, whose edges may leave and re-enter.
  if (r.HasCrossing) {
    CutIntoPieces(r, result);
  } else if (r.AInB) {
    result.InPolygons.push_back(r.A);
  } else if (!r.BInA && !r.NoContact) {
    CutIntoPieces(r, result);
  }
  return result;
}

TAXYZ ClipPolygonByTriangle(const TAXYZ& Poly, const TXYZ& P1, const TXYZ& P2, const TXYZ& P3) {
  if (Poly.size() <= 4) return {};
  TPolyRingPool pool(2 * Poly.size());
  PPoint ring = MakePolyRing(pool, Poly);
  bool anyInside = false;
  ForEachNode(ring, [&](PPoint n) {
    n->flag = PointInTriangle3D(P1, P2, P3, n->pnt) ? kInside : kOutside;
    anyInside = anyInside || n->flag == kInside;
  });
  const TXYZ corners[4] = {P1, P2, P3, P1};
  const long long bound = 4LL * static_cast<long long>(Poly.size()) + 16;
  long long crossings = 0;
  for (int e = 0; e < 3; ++e) {
    TXYZ X;
    while (PPoint edge = FindRingEdgeCrossing(ring, corners[e], corners[e + 1], X)) {
      if (++crossings > bound) return {};
      PPoint node = pool.NewNode(X);
      node->flag = kOnOutline;
      InsertRingPointAfter(edge, node);
    }
  }
  if (crossings == 0) return anyInside ? Poly : TAXYZ{};
  TAXYZ clipped;
  ForEachNode(ring, [&](PPoint n) {
    if (n->flag == kOnOutline || n->flag == kInside) clipped.push_back(n->pnt);
  });
  return clipped;
}

double Determinant3x3(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                      double a32, double a33) {
  return a11 * a22 * a33 + a12 * a23 * a31 + a13 * a21 * a32 - a11 * a23 * a32 - a12 * a21 * a33 -
         a13 * a22 * a31;
}
