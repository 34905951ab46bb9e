#pragma once
// Polygon rings: a polygon held as a circular doubly linked ring of TPolyPoint nodes, so that
// the polygon algorithms can insert crossing points and remove vertices while they walk it.
//
// Nodes live in a TPolyRingPool that owns them: a ring made in a pool is valid while the pool
// lives, nodes keep their addresses while rings are walked and changed, and the pool releases
// everything at once when it goes out of scope (also on an early return). The operations that
// make or free nodes take the pool; the others take only the ring.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/GeometryTypes.h"

// Owner of ring nodes. Nodes are carved from chunks, so making a ring of n points costs one
// chunk, and freed nodes are reused by later insertions. The chunks of a pool that ends are kept
// by its thread for the thread's next pools: a calculation makes many short-lived pools, and
// taking a kept chunk asks neither the allocator nor the memory for fresh pages.
class TPolyRingPool {
 public:
  explicit TPolyRingPool(std::size_t expectedNodes = 0);
  ~TPolyRingPool();
  TPolyRingPool(const TPolyRingPool&) = delete;
  TPolyRingPool& operator=(const TPolyRingPool&) = delete;

  // A new unlinked node (linked to itself) carrying P, flag 0, no mirror.
  PPoint NewNode(const TXYZ& P, int arrayIndex = 0);
  // Gives an unlinked node back for reuse.
  void Recycle(PPoint node);

  // A block of nodes and how many it holds.
  struct TChunk {
    std::unique_ptr<TPolyPoint[]> nodes;
    std::size_t size = 0;
  };

 private:
  void StartChunk();

  TChunk first_;
  std::vector<TChunk> more_;  // the chunks after the first, when one is not enough
  TPolyPoint* current_ = nullptr;
  std::size_t currentSize_ = 0;
  std::size_t usedInChunk_ = 0;
  std::size_t nextSize_ = 0;  // the least size of the next chunk
  PPoint free_ = nullptr;     // reusable nodes, chained through Next
};

// Upper bound on the nodes of any ring: a walk that goes past it has met a broken ring and stops.
inline constexpr int kRingWalkLimit = 1 << 26;

// Start node of a new ring of Points (a closing copy of the first point is left out), or null
// for fewer than two points. Each node's ArrayIndex is its position in Points.
PPoint MakePolyRing(TPolyRingPool& pool, const TAXYZ& Points);
// Points becomes the ring's points from Start forward, followed by Start's point again.
void PolyRingToArray(TAXYZ& Points, PPoint Start);
// Gives every node of the ring back to the pool.
void FreePolyRing(TPolyRingPool& pool, PPoint Start);
// Makes the ring run the other way.
void ReversePolyRing(PPoint Start);
int RingNodeCount(PPoint Start);

// The first node from Start forward whose point equals P within 0.001 on every axis.
PPoint FindRingNodeAtPoint(PPoint Start, const TXYZ& P);
// The first node N whose edge N -> N.Next passes closer than 0.001 to P in space.
PPoint FindRingEdgeAtPoint(PPoint Start, const TXYZ& P);
// The first node N whose edge N -> N.Next meets segment AB in plan at a point X that is not an
// end of that edge (0.001). X takes the edge's z.
PPoint FindRingEdgeCrossing(PPoint Start, const TXYZ& A, const TXYZ& B, TXYZ& X);

bool InsertRingPointAfter(PPoint N, PPoint New);
void InsertRingPointBefore(PPoint N, PPoint New);
// N or N.Next when either is at P (0.001), else a new node at P linked after N.
PPoint InsertRingPointAfterUnique(TPolyRingPool& pool, PPoint N, const TXYZ& P);
// The node at P (0.001), else a new node at P on the first edge passing within 0.01 in space.
PPoint InsertRingPointOnEdge(TPolyRingPool& pool, PPoint Start, const TXYZ& P);
// The node at P in plan (0.001), else a new node at P on the nearest edge in plan when that edge
// passes within 0.01.
PPoint InsertRingPointNear2D(TPolyRingPool& pool, PPoint Start, const TXYZ& P);
// The node at P in plan (0.001), else a new node at P on the nearest edge in plan.
PPoint InsertRingPointOnNearestEdge2D(TPolyRingPool& pool, PPoint Start, const TXYZ& P);
// Unlinks N and gives it back to the pool when N is found walking forward from Start.
void DeleteRingNode(TPolyRingPool& pool, PPoint Start, PPoint N);
