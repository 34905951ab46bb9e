#include "core/PolygonBooleans.h"

#include <utility>

#include "core/NumberText.h"
#include "core/Offsets.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"

namespace {

// Node marks of the boolean operations.
constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kOnOutline = 1;
constexpr std::uint8_t kInside = 2;
constexpr std::uint8_t kTraced = 3;
constexpr std::uint8_t kTracedTwice = 4;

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
  bool HasCrossing = false;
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
// edge that passes within 0.001 of P. False when P is on neither.
bool MarkOnOutline(TPolyRingPool& pool, PPoint ring, const TXYZ& P, bool tryNodes) {
  if (tryNodes) {
    if (PPoint node = FindRingNodeAtPoint(ring, P)) {
      node->flag = kOnOutline;
      return true;
    }
  }
  PPoint edge = FindRingEdgeAtPoint(ring, P);
  if (edge == nullptr) return false;
  PPoint node = InsertRingPointAfterUnique(pool, edge, P);
  if (node != nullptr) node->flag = kOnOutline;
  return node != nullptr;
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
// the crossings. False when either tidied list has fewer than minPoints points.
bool PrepareRings(TAXYZ& A, TAXYZ& B, std::size_t minPoints, TBooleanRings& r) {
  if (!IsPolygonCCW2D(A)) ReversePoints(A);
  if (!IsPolygonCCW2D(B)) ReversePoints(B);
  r.A = A;
  r.B = B;
  CleanPolygon(r.A);
  CleanPolygon(r.B);
  if (r.A.size() < minPoints || r.B.size() < minPoints) return false;
  r.a = MakePolyRing(r.pool, r.A);
  r.b = MakePolyRing(r.pool, r.B);

  ForEachNode(r.a, [&](PPoint n) {
    n->flag = kOutside;
    if (MarkOnOutline(r.pool, r.b, n->pnt, true)) {
      n->flag = kOnOutline;
    } else if (PointInPolygon2D(r.B, n->pnt)) {
      n->flag = kInside;
    }
  });
  ForEachNode(r.b, [&](PPoint n) {
    if (n->flag == kOnOutline) return;
    if (MarkOnOutline(r.pool, r.a, n->pnt, false)) {
      n->flag = kOnOutline;
    } else {
      n->flag = PointStrictlyInPolygon2D(r.A, n->pnt) ? kInside : kOutside;
    }
  });
  if (!InsertCrossings(r)) return false;

  ForEachNode(r.a, [&](PPoint n) {
    if (n->flag == kOnOutline) {
      r.NoContact = false;
      ++r.Touches;
    }
    if (n->flag == kOutside) r.AInB = false;
  });
  ForEachNode(r.b, [&](PPoint n) {
    if (n->flag == kOutside) r.BInA = false;
  });
  r.Limit = RingNodeCount(r.a) + RingNodeCount(r.b);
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

// Unlinks a node of A's ring during a cut trace.
void RemoveFromRing(TPolyRingPool& pool, PPoint node) {
  DeleteRingNode(pool, node, node);
}

// One inner piece of CutPolygon; false when the pass fails.
bool TraceInnerPiece(TBooleanRings& r, PPoint& search, TAXYZ& piece) {
  if (RingNodeCount(search) <= 2) return false;
  PPoint n = FindNode(search, [](PPoint p) { return p->flag == kOnOutline && p->Prev->flag == kOutside; });
  if (n == nullptr) return false;
  search = n;
  const std::size_t limit = RingNodeCount(n) + RingNodeCount(r.b);
  piece.assign(1, n->pnt);
  n->flag = kTraced;
  PPoint current = n->Next;
  while (current != n) {
    piece.push_back(current->pnt);
    if (piece.size() > limit) return false;
    if (current->flag == kInside) {
      PPoint next = current->Next;
      if (next == current) return false;
      RemoveFromRing(r.pool, current);
      current = next;
    } else if (current->flag == kOnOutline) {
      current->flag = kTraced;
      if (current->Next->flag != kOutside) {
        current = current->Next;
        continue;
      }
      // Leaving B: follow B forwards over its vertices inside A, back to A where B leaves A.
      PPoint onB = FindRingNodeAtPoint(r.b, current->pnt);
      if (onB == nullptr) return false;
      PPoint k = onB->Next;
      while (k->flag == kInside && k != onB) {
        piece.push_back(k->pnt);
        if (piece.size() > limit) return false;
        k = k->Next;
      }
      current = FindRingNodeAtPoint(n, k->pnt);
      if (current == nullptr) return false;
    } else {
      return false;  // the walk would stay on this node until the limit
    }
  }
  piece.push_back(n->pnt);
  return true;
}

// One outer piece of CutPolygon; false when the pass fails.
bool TraceOuterPiece(TBooleanRings& r, PPoint& ring, TAXYZ& piece) {
  if (RingNodeCount(ring) <= 2) return false;
  PPoint s = FindNode(ring, [](PPoint p) { return p->flag == kTraced && p->Next->flag == kOutside; });
  if (s == nullptr) return false;
  ring = s;
  const std::size_t limit = RingNodeCount(s) + RingNodeCount(r.b);
  piece.assign(1, s->pnt);
  s->flag = kTracedTwice;
  PPoint current = s->Next;
  while (current != s) {
    piece.push_back(current->pnt);
    if (piece.size() > limit) return false;
    if (current->flag == kOutside) {
      PPoint next = current->Next;
      if (next == current) return true;
      RemoveFromRing(r.pool, current);
      current = next;
    } else if (current->flag == kTraced) {
      current->flag = kTracedTwice;
      // Entering B: follow B backwards over its vertices inside A, back to A where B leaves A.
      PPoint onB = FindRingNodeAtPoint(r.b, current->pnt);
      if (onB == nullptr) return false;
      PPoint k = onB->Prev;
      while (k->flag == kInside && k != onB) {
        piece.push_back(k->pnt);
        if (piece.size() > limit) return false;
        k = k->Prev;
      }
      current = FindRingNodeAtPoint(s, k->pnt);
      if (current == nullptr) return false;
    } else {
      return false;
    }
  }
  piece.push_back(s->pnt);
  return true;
}

void TraceCutPieces(TBooleanRings& r, TPolyCutResult& result) {
  const int maxPasses = r.Limit;
  PPoint search = r.a;
  for (int pass = 0; pass < maxPasses; ++pass) {
    TAXYZ piece;
    if (!TraceInnerPiece(r, search, piece)) break;
    if (!piece.empty()) result.InPolygons.push_back(std::move(piece));
  }
  for (TAXYZ& piece : result.InPolygons) CleanPolygon(piece);

  PPoint ring = search;
  for (int pass = 0; pass < maxPasses; ++pass) {
    TAXYZ piece;
    if (!TraceOuterPiece(r, ring, piece)) break;
    result.OutPolygons.push_back(std::move(piece));
  }
  for (TAXYZ& piece : result.OutPolygons) CleanPolygon(piece);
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
  TAXYZ result;
  if (A.empty() || B.empty()) return result;
  if (SamePolyline3D(A, B, kSamePointTol)) result = A;
  if (A.size() < 4 || B.size() < 4) return result;
  TBooleanRings r(2 * (A.size() + B.size()));
  if (!PrepareRings(A, B, 4, r)) return result;
  const bool inA = PointInPolygon2D(r.A, P);
  const bool inB = PointInPolygon2D(r.B, P);
  if (r.NoContact || r.Touches == 1) return r.A;
  if (!inA && !inB) {
    if (r.AInB) return r.B;
    if (r.BInA) return r.A;
  }
  if (inA && !r.BInA && FindNode(r.b, [](PPoint n) { return n->flag == kInside; }) == nullptr) return r.A;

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

TPolyCutResult CutPolygon(TAXYZ& A, TAXYZ& B) {
  TPolyCutResult result;
  if (A.size() < 3 || B.size() < 3) return result;
  TBooleanRings r(2 * (A.size() + B.size()));
  if (!PrepareRings(A, B, 3, r)) return result;
  if (r.AInB) {
    result.InPolygons.push_back(r.A);
  } else if (r.BInA || r.NoContact) {
    return result;
  } else if (!r.HasCrossing) {
    result.OutPolygons.push_back(r.A);
  } else {
    TraceCutPieces(r, result);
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
