#include "world/bodies/MeshIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/MeshElements.h"

namespace {

// Cell side: twice the point tolerance of the mesh look-ups.
constexpr double kCellSize = 2 * kMeshPointTolerance;
// Coordinates beyond this many metres get no cell number; such vertices are kept apart.
constexpr double kLargestIndexedCoordinate = 1e12;

// The cells to search on one axis: the point's own and the neighbour on the near side, both
// when the point lies near the middle of its cell (a margin far above the rounding of the cell
// numbers).
std::array<std::int64_t, 2> NeighbourRange(double coordinate, std::int64_t cell) {
  constexpr double kMargin = 0.1;
  const double within = coordinate / kCellSize - static_cast<double>(cell);
  return {within < 0.5 + kMargin ? cell - 1 : cell, within > 0.5 - kMargin ? cell + 1 : cell};
}

}  // namespace

std::size_t TMeshVertexIndex::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<std::uint64_t>(k.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(k.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h);
}

bool TMeshVertexIndex::CellOf(const TXYZ& p, Key& key) {
  for (double c : {p.x, p.y, p.z}) {
    if (!std::isfinite(c) || std::abs(c) > kLargestIndexedCoordinate) return false;
  }
  key = {static_cast<std::int64_t>(std::floor(p.x / kCellSize)),
         static_cast<std::int64_t>(std::floor(p.y / kCellSize)),
         static_cast<std::int64_t>(std::floor(p.z / kCellSize))};
  return true;
}

TMeshVertexIndex::TMeshVertexIndex(const std::vector<TMyVertex*>& verts) {
  for (TMyVertex* v : verts) Add(v);
}

void TMeshVertexIndex::Add(TMyVertex* v) {
  const std::uint64_t rank = nextRank_++;
  Key key;
  if (!CellOf(v->pnt, key)) {
    unindexed_.push_back({rank, v});
    return;
  }
  cells_[key].push_back({rank, v});
  keys_[v] = key;
}

void TMeshVertexIndex::Remove(const TMyVertex* v) {
  std::erase_if(unindexed_, [v](const Entry& e) { return e.vertex == v; });
  auto found = keys_.find(v);
  if (found == keys_.end()) return;
  auto cell = cells_.find(found->second);
  if (cell != cells_.end()) {
    std::erase_if(cell->second, [v](const Entry& e) { return e.vertex == v; });
    if (cell->second.empty()) cells_.erase(cell);
  }
  keys_.erase(found);
}

void TMeshVertexIndex::TakeIfBetter(const Entry& entry, const TXYZ& pnt, double tolerance,
                                    const Entry*& best) {
  if ((best == nullptr || entry.rank < best->rank) && SamePoint3D(entry.vertex->pnt, pnt, tolerance))
    best = &entry;
}

TMyVertex* TMeshVertexIndex::Find(const TXYZ& pnt, double tolerance) const {
  const Entry* best = nullptr;
  for (const Entry& entry : unindexed_) TakeIfBetter(entry, pnt, tolerance, best);
  Key centre;
  if (!CellOf(pnt, centre) || tolerance > kMeshPointTolerance) {
    // Outside the grid's reach: every vertex is a candidate.
    for (const auto& [key, entries] : cells_) {
      for (const Entry& entry : entries) TakeIfBetter(entry, pnt, tolerance, best);
    }
    return best != nullptr ? best->vertex : nullptr;
  }
  // A vertex within tolerance lies less than half a cell away on every axis, so on each axis
  // only the neighbour on the side the point is near can hold one.
  const std::array<std::array<std::int64_t, 2>, 3> range = {
      NeighbourRange(pnt.x, centre.x), NeighbourRange(pnt.y, centre.y), NeighbourRange(pnt.z, centre.z)};
  for (std::int64_t x = range[0][0]; x <= range[0][1]; ++x) {
    for (std::int64_t y = range[1][0]; y <= range[1][1]; ++y) {
      for (std::int64_t z = range[2][0]; z <= range[2][1]; ++z) {
        auto cell = cells_.find({x, y, z});
        if (cell == cells_.end()) continue;
        for (const Entry& entry : cell->second) TakeIfBetter(entry, pnt, tolerance, best);
      }
    }
  }
  return best != nullptr ? best->vertex : nullptr;
}
