#pragma once
// A grid index of mesh vertices for the find-or-create look-ups of a body while it is built in
// bulk. It answers exactly what the list scan answers: every vertex within the point tolerance of
// the point, the one earliest in the body's list winning.
//
// Cells are twice as wide as the tolerance, so a vertex within the tolerance on every axis lies in
// the point's cell or in a neighbour on the side of the cell the point is near. Vertices are ranked by the
// order in which they entered the list (positions only shift when earlier vertices are deleted, which keeps
// the order).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/GeometryTypes.h"

class TMyVertex;

class TMeshVertexIndex {
 public:
  // Indexes the vertices in list order.
  explicit TMeshVertexIndex(const std::vector<TMyVertex*>& verts);

  // A vertex appended to the list.
  void Add(TMyVertex* v);
  void Remove(const TMyVertex* v);
  // The earliest listed vertex within tolerance on every axis of pnt, or null.
  TMyVertex* Find(const TXYZ& pnt, double tolerance) const;

 private:
  struct Key {
    std::int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::uint64_t rank;
    TMyVertex* vertex;
  };
  static bool CellOf(const TXYZ& p, Key& key);
  static void TakeIfBetter(const Entry& entry, const TXYZ& pnt, double tolerance, const Entry*& best);

  std::unordered_map<Key, std::vector<Entry>, KeyHash> cells_;
  // Vertices whose point cannot be given a cell (not finite, or astronomically far away).
  std::vector<Entry> unindexed_;
  std::unordered_map<const TMyVertex*, Key> keys_;
  std::uint64_t nextRank_ = 0;
};
